// The story view's log: the game's lines as HTML text, from the bytes of its screen-to-lines converter (the
// one that writes the terminal's plain mode; see src/platform/browser.hpp): 1 or 2 (a typed run)
// and '@' + colour start a run, \n ends a line, \f ends the line of a cleared screen, anything
// else is text. Each cleared screen's lines sit in a block of their own, so that the oldest
// whole screens can go: a long game keeps its last screens, and an answer costs the same at the
// first room as at the thousandth.
const keptScreens = 50;
const keptLines = 2000;
// A line of one punctuation character repeated (the title's rulers): seen, not read out.
const ruler = /^\s*([^\w\s])\1{2,}\s*$/;
// Lines indented this far are centred (the title's); less is a real indent (a speech).
const centredFrom = 12;
// A menu entry: "1) ...", "(a) ...", "a) ...".
const menuEntry = /^\(?\w{1,2}\)\s/;

// The game's text was broken for 80 columns. A line it broke only at that edge runs on into the
// next: a long line (60 columns or more) ending mid-sentence, then a line of text. Never a menu
// entry, an indented or centred line, a ruler or a prompt, which the game laid out as lines.
function plainText(line) {
  return line.dataset.prompt === undefined && line.dataset.ruler === undefined &&
    !line.classList.contains('clear') && line.textContent !== '' && !/^\s/.test(line.textContent) &&
    !menuEntry.test(line.textContent);
}
function runsOn(line, next) {
  return line !== null && plainText(line) && plainText(next) && line.textContent.length >= 60 &&
    !/[.!?:]$/.test(line.textContent);
}

// What the reader hears of a line: its text but the answer typed into it (the input spoke that
// as it was typed).
export function spoken(line) {
  let text = '';
  for (const part of line.childNodes) {
    if (part.nodeType !== Node.ELEMENT_NODE) text += part.textContent;
    else if (!part.classList.contains('typed') && !part.classList.contains('lead')) text += part.textContent;
  }
  return text.trim();
}

// `ended(line)` is told of each line ended but the rule of a cleared screen.
export function createLog(log, ended) {
  let screen = null;
  let lineCount = 0;
  let open = null;  // the line without a line end yet (a prompt, while the game waits)
  let run = null;
  let firstNew = null;  // the first line added since the newest text was last in view

  function startScreen() {
    screen = document.createElement('div');
    screen.className = 'screen';
    log.append(screen);
    while (log.childElementCount > keptScreens) dropOldest();
  }
  function dropOldest() {
    const oldest = log.firstElementChild;
    lineCount -= oldest.childElementCount;
    oldest.remove();
  }
  function lineElement() {
    if (open === null) {
      if (screen === null) startScreen();
      open = document.createElement('div');
      open.className = 'line';
      screen.append(open);
      firstNew ??= open;
      // The current screen itself loses its oldest lines only when it alone is too long.
      if (++lineCount > keptLines) {
        if (log.childElementCount > 1) dropOldest();
        else {
          screen.firstElementChild.remove();
          --lineCount;
        }
      }
    }
    return open;
  }

  function endLine(clear) {
    const line = lineElement();
    const text = line.textContent;
    open = null;
    run = null;
    if (clear) {
      // The empty line that keeps two screens apart, drawn as a rule, starts the next screen.
      line.className = 'line clear';
      line.setAttribute('role', 'separator');
      line.remove();
      if (screen.childElementCount === 0) screen.remove();
      startScreen();
      screen.append(line);
      firstNew = line;
      return;
    }
    if (ruler.test(text)) {
      line.dataset.ruler = '';
      line.setAttribute('aria-hidden', 'true');
    }
    const lead = text.match(/^ +/);
    const first = line.firstElementChild;
    if (lead !== null && lead[0].length >= centredFrom && first?.textContent.startsWith(lead[0])) {
      // The spaces stay in the text, out of the layout.
      line.classList.add('centred');
      const spaces = document.createElement('span');
      spaces.className = 'lead';
      spaces.textContent = lead[0];
      first.textContent = first.textContent.slice(lead[0].length);
      first.before(spaces);
    }
    const before = line.previousElementSibling;
    if (runsOn(before, line)) {
      before.classList.add('flow');
      line.classList.add('continued');
    }
    ended(line);
  }

  function add(bytes) {
    let text = '';
    const flush = () => {
      if (text === '') return;
      if (run === null) {
        run = document.createElement('span');
        lineElement().append(run);
      }
      run.append(text);
      text = '';
    };
    for (let i = 0; i < bytes.length; ++i) {
      const byte = bytes[i];
      if (byte === 1 || byte === 2) {
        flush();
        const line = lineElement();
        run = document.createElement('span');
        run.className = `c${(bytes[++i] - 64) & 15}`;
        if (byte === 2) {
          // The answer was heard as it was typed: the input speaks it, the log does not again.
          run.classList.add('typed');
          run.setAttribute('aria-hidden', 'true');
          // Kept apart from a prompt that ends without a space, as a terminal's cursor would not.
          if (!/(^|\s)$/.test(line.textContent)) run.classList.add('apart');
        }
        line.append(run);
      } else if (byte === 10 || byte === 12) {
        flush();
        endLine(byte === 12);
      } else {
        text += String.fromCharCode(byte);
      }
    }
    flush();
  }

  return {
    add,
    endLine,
    open: () => open,
    // An element after the last line (the offer of another game), in the current screen.
    append(element) {
      if (screen === null) startScreen();
      screen.append(element);
      ++lineCount;
    },
    takeFirstNew() {
      const line = firstNew;
      firstNew = null;
      return line;
    },
  };
}
