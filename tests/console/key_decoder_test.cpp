/*
 * Feeds raw terminal bytes to the key decoder, the key reader and the byte keyboard and compares
 * the keys that come out. One table serves both decoder and reader: the decoder takes its reads
 * byte by byte, the reader in whole buffers through fill. Both must give the same keys wherever
 * the table splits a sequence or a CR LF pair between reads.
 */
#include "console/key_decoder.hpp"
#include "console/key_reader.hpp"
#include "support/byte_keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stage.hpp"

namespace mudfangs {
namespace {

using test::describe;

TEST(KeyDecoder, BytesInKeysOut) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;  // fed one after another into the same decoder
    std::string keys;
  };
  const std::vector<Case> cases{
      {"printable and tab", {"a ~\tZ"}, "a ~\tZ"},
      {"CR, LF and CR LF are one Enter each", {"a\rb\nc\r\nd"}, "a<enter>b<enter>c<enter>d"},
      {"CR LF split across reads", {"a\r", "\nb"}, "a<enter>b"},
      {"two CRs are two Enters", {"\r\r\n"}, "<enter><enter>"},
      {"LF after a key that followed CR", {"\r", "x\n"}, "<enter>x<enter>"},
      {"DEL and BS are Backspace", {"a\x7f\b"}, "a<bs><bs>"},
      {"Ctrl-D", {"a\x04"}, "a<end>"},
      {"arrow key", {"a\x1b[Db"}, "ab"},
      {"sequence with parameters", {"\x1b[1;5Cx"}, "x"},
      {"SS3 key", {"\x1bOAx"}, "x"},
      {"sequence split across reads", {"a\x1b", "[", "1;5", "Cb"}, "ab"},
      {"SS3 split across reads", {"\x1b", "O", "Px"}, "x"},
      {"a lone Escape drops only itself", {"\x1bx"}, "x"},
      {"Escape Escape then a sequence", {"\x1b\x1b[Ax"}, "x"},
      {"other controls and high bytes",
       {"\x01\x1f\x80\xff"
        "z"},
       "z"},
  };
  for (const Case& c : cases) {
    // One decoder lives through all reads of a case, because a half-finished sequence or a CR that
    // may be followed by its LF must survive the gap. With "\r" and then "x\n", the x comes
    // between, so the LF is an Enter of its own.
    KeyDecoder decoder;
    std::string keys;
    for (const std::string& read : c.reads) {
      for (char byte : read) {
        if (auto key = decoder.feed(static_cast<unsigned char>(byte))) keys += describe(*key);
      }
    }
    EXPECT_EQ(keys, c.keys) << c.name;

    // The key reader's runs, each read handed over whole, give the same keys.
    KeyReader reader;
    std::size_t next = 0;
    const auto fill = [&](char* buffer, std::size_t size) -> std::size_t {
      // A count of 0 tells the reader that the input has ended.
      if (next == c.reads.size()) return 0;
      const std::string& read = c.reads[next++];
      return read.copy(buffer, size);
    };
    std::string run_keys;
    for (KeyRun run = reader.next_keys(fill);; run = reader.next_keys(fill)) {
      for (char ch : run.characters) run_keys += describe(Key{Key::Kind::character, ch});
      if (!run.then) continue;
      if (run.then->kind == Key::Kind::end_of_input) break;
      run_keys += describe(*run.then);
    }
    // The reader ends its keys with the input's end, which a Ctrl-D is.
    const std::string ended = c.keys.ends_with("<end>") ? c.keys : c.keys + "<end>";
    // The loop breaks before adding the final end, so it is put back here: for "a\x04" both sides
    // read "a<end>".
    EXPECT_EQ(run_keys + "<end>", ended) << c.name << " in runs";
  }
}

TEST(ByteKeyboard, EndsAtCtrlDAndAtTheEndOfItsBytes) {
  // The literal is split because \x04b would be read as one hex escape.
  ByteKeyboard stopped(
      "a\x04"
      "b\n");
  EXPECT_EQ(describe(stopped.next_key()), "a");
  EXPECT_EQ(describe(stopped.next_key()), "<end>");
  EXPECT_EQ(describe(stopped.next_key()), "<end>");  // what came after Ctrl-D is never typed

  ByteKeyboard ran_out("\x1b[A");
  EXPECT_EQ(describe(ran_out.next_key()), "<end>");
}

}  // namespace
}  // namespace mudfangs
