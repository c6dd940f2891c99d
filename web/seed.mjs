// The seed an address's ?seed= gives, by the command line's rule for --seed: decimal digits
// only (no sign, blank or other base), 0 to 4294967295. Null for anything else.
export const largestSeed = 4294967295;

export function parseSeed(text) {
  if (!/^[0-9]+$/.test(text)) return null;
  const value = Number(text);
  return value <= largestSeed ? value : null;
}
