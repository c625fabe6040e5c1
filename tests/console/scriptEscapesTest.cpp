// Decoding and encoding the escape sequences of string literals.
#include "console/scriptEscapes.h"
#include "platform/types.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{
struct DecodeCase
{
   const char* text;
   bool decodes;
   // Null where decoding fails; the test reads it only when decoding was both expected and
   // successful.
   const char* decoded;
};

TEST(ScriptEscapes, DecodeTable)
{
   // A hex escape needs exactly two digits, in either case, while colour letters must be lower
   // case. Colours 0 to 9 skip the bytes 8, 9, 10 and 13, so "\c7" gives 11. An unknown escape
   // keeps its character, and a lone backslash at the end is dropped.
   const DecodeCase cases[] = {
      {"plain", true, "plain"},
      {"\\x41\\x6a\\x6A", true, "Ajj"},
      {"\\xff", true, "\xff"},
      {"a\\c0", true, "a\x01"},
      {"\\c1\\c2\\c3\\c4\\c5\\c6\\c7\\c8\\c9", true, "\x02\x03\x04\x05\x06\x07\x0b\x0c\x0e"},
      {"\\cr\\cp\\co", true, "\x0f\x10\x11"},
      {"\\n\\r\\t", true, "\n\r\t"},
      {"\\\"\\'\\\\\\q", true, "\"'\\q"},
      // Colour 0 at the very start would read as a tagged-string reference.
      {"\\c0x", true, "\x02\x01x"},
      {"\\c0\\c0", true, "\x02\x01\x01"},
      {"\\x4", false, nullptr},
      {"\\x4g", false, nullptr},
      {"\\x", false, nullptr},
      {"\\xg1", false, nullptr},
      {"\\cz", false, nullptr},
      {"\\c", false, nullptr},
      {"\\cR", false, nullptr},
      {"end\\", true, "end"},
   };
   for (const DecodeCase& c : cases)
   {
      // Decoding overwrites its input, so it needs a writable copy of the literal.
      std::string text = c.text;
      const bool decoded = decodeEscapes(&text[0]);
      EXPECT_EQ(decoded, c.decodes) << "text: " << c.text;
      if (c.decodes && decoded)
      {
         // The string object keeps its old length after decoding; going through c_str() stops at
         // the new terminator.
         EXPECT_EQ(std::string(text.c_str()), c.decoded) << "text: " << c.text;
      }
   }
}

TEST(ScriptEscapes, EncodeTable)
{
   // Bytes 16 and 17 are written in hex, although "\cp" and "\co" also decode to them. Bytes from
   // 127 up pass unchanged.
   const struct
   {
      const char* text;
      const char* encoded;
   } cases[] = {
      {"plain text ~", "plain text ~"},
      {"\"\\\r\n\t'", "\\\"\\\\\\r\\n\\t\\'"},
      {"\x01\x02\x03\x04\x05\x06\x07\x0b\x0c\x0e", "\\c0\\c1\\c2\\c3\\c4\\c5\\c6\\c7\\c8\\c9"},
      {"\x0f", "\\cr"},
      {"\x08\x10\x11\x1f", "\\x08\\x10\\x11\\x1F"},
      {"\x7f\x80\xC3\xA9\xff", "\x7f\x80\xC3\xA9\xff"},
   };
   for (const auto& c : cases)
      EXPECT_EQ(encodeEscapes(c.text), c.encoded) << "text: " << c.text;
   // The widest form: four bytes for one.
   EXPECT_EQ(encodeEscapes("\x1f\x1f\x1f").size(), 12u);
}

// Encodes and decodes again, giving "(failed)" when the decoder refuses the encoder's output.
std::string roundTrip(const std::string& text)
{
   std::string encoded = encodeEscapes(text.c_str());
   if (!decodeEscapes(&encoded[0]))
      return "(failed)";
   return encoded.c_str();
}

TEST(ScriptEscapes, EncodingThenDecodingRestoresTheText)
{
   std::string everyByte;
   // Counting down puts byte 1 last, since at the front it would not read back as itself. Zero is
   // left out because it ends the text.
   for (S32 byte = 255; byte >= 1; --byte)
      everyByte += char(byte);
   EXPECT_EQ(roundTrip(everyByte), everyByte);

   // The fixed seed gives the same texts on each run, so a failure can be repeated.
   std::mt19937 random(5);
   std::uniform_int_distribution<S32> byteValue(1, 255);
   for (S32 i = 0; i < 200; ++i)
   {
      std::string text;
      for (S32 length = 0; length < 40; ++length)
         text += char(byteValue(random));
      // Texts starting with byte 1 are the exception checked below, so they are skipped here.
      if (text[0] == '\x01')
         continue;
      EXPECT_EQ(roundTrip(text), text);
   }
   // The documented exception: a leading byte 1 reads back as bytes 2 and 1.
   EXPECT_EQ(roundTrip("\x01z"), "\x02\x01z");
}
} // namespace
