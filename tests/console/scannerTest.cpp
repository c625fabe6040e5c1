// The scanner's tokens, their values and its line counting.
#include "console/compiler/compilerArena.h"
#include "console/compiler/grammar.h"
#include "console/compiler/scanner.h"
#include "console/scriptEscapes.h"
#include "scriptTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// Runs script text through the scanner and compares its tokens, written out as short words, with
// the expected list. beginScan hands over the text and resets the scanner, nextToken is then
// called until it returns 0, and describe turns each token with its value into a word such as id:a
// or int:31. The scanner is global, so a scan has to begin with beginScan. Tests that care about
// shared names, lines or the read position call nextToken themselves.
struct NamedToken
{
   S32 token;
   const char* text;
};

// Tokens whose value says nothing beyond the token itself.
const NamedToken namedTokens[] = {
   {TOKEN_BREAK, "break"},         {TOKEN_CASE, "case"},         {TOKEN_CONTINUE, "continue"},
   {TOKEN_DATABLOCK, "datablock"}, {TOKEN_DEFAULT, "default"},   {TOKEN_DO, "do"},
   {TOKEN_ELSE, "else"},           {TOKEN_FOR, "for"},           {TOKEN_FUNCTION, "function"},
   {TOKEN_IF, "if"},               {TOKEN_NAMESPACE, "namespace"}, {TOKEN_NEW, "new"},
   {TOKEN_NEWMSG, "newmsg"},       {TOKEN_OR, "or"},             {TOKEN_PACKAGE, "package"},
   {TOKEN_RETURN, "return"},       {TOKEN_SWITCH, "switch"},     {TOKEN_SWITCH_TEXT, "switch$"},
   {TOKEN_WHILE, "while"},         {TOKEN_OP_EQ, "=="},          {TOKEN_OP_NE, "!="},
   {TOKEN_OP_GE, ">="},            {TOKEN_OP_LE, "<="},          {TOKEN_OP_AND, "&&"},
   {TOKEN_OP_OR, "||"},            {TOKEN_OP_COLONCOLON, "::"},  {TOKEN_OP_MINUSMINUS, "--"},
   {TOKEN_OP_PLUSPLUS, "++"},      {TOKEN_OP_STREQ, "$="},       {TOKEN_OP_STRNE, "!$="},
   {TOKEN_OP_SHL, "<<"},           {TOKEN_OP_SHR, ">>"},         {TOKEN_OP_PLUS_ASSIGN, "+="},
   {TOKEN_OP_MINUS_ASSIGN, "-="},  {TOKEN_OP_MUL_ASSIGN, "*="},  {TOKEN_OP_DIV_ASSIGN, "/="},
   {TOKEN_OP_MOD_ASSIGN, "%="},    {TOKEN_OP_AND_ASSIGN, "&="},  {TOKEN_OP_XOR_ASSIGN, "^="},
   {TOKEN_OP_OR_ASSIGN, "|="},     {TOKEN_OP_SHL_ASSIGN, "<<="}, {TOKEN_OP_SHR_ASSIGN, ">>="},
   {TOKEN_OP_CHILD, "->"},         {TOKEN_OP_DESCENDANT, "-->"}, {TOKEN_ILLEGAL, "illegal"},
};

// Relies on the keyword codes being numbered without foreign codes between TOKEN_BREAK and
// TOKEN_WHILE. A keyword outside that range would be held to the rule for operators and come out
// as a bad value.
bool isKeyword(S32 token) { return token >= TOKEN_BREAK && token <= TOKEN_WHILE; }

// Tokens with a value of their own are written out by the switch, fixed words and operators come
// from namedTokens, and single characters use their character code as the token. An operator or
// character whose value differs from its code gets a bad value mark, which makes the comparison
// fail. Names are put in lower case because spellings that differ only in case share one table
// entry, whose letters may be those of another spelling.
std::string describe(S32 token, const ScriptTokenValue& value)
{
   char text[64];
   switch (token)
   {
   case TOKEN_IDENT: return "id:" + lowerCase(value.name);
   case TOKEN_VAR: return "var:" + lowerCase(value.name);
   case TOKEN_INT_CONST: return "int:" + std::to_string(value.integer);
   case TOKEN_FLOAT_CONST:
      // Nine significant digits tell any two 32-bit floats apart, so the rounding shows: 0.1 comes
      // out as 0.100000001.
      std::snprintf(text, sizeof(text), "float:%.9g", value.real);
      return text;
   case TOKEN_STRING_CONST: return "str:\"" + encodeEscapes(value.text) + "\"";
   case TOKEN_TAGGED_CONST: return "tag:'" + encodeEscapes(value.text) + "'";
   case TOKEN_DOC_COMMENT: return "doc:\"" + encodeEscapes(value.text) + "\"";
   // The value is the code of the character placed between the joined texts: 10 for NL, 9 for TAB,
   // 32 for SPC, and 0 for @, which adds none.
   case TOKEN_CONCAT: return "cat:" + std::to_string(value.integer);
   default: break;
   }
   for (const NamedToken& named : namedTokens)
      if (named.token == token)
      {
         // Operators carry their own code; words carry the line they were read on.
         if (!isKeyword(token) && token != TOKEN_ILLEGAL && value.integer != token)
            return std::string(named.text) + "(bad value)";
         return named.text;
      }
   if (token > 0 && token < 256)
      return value.integer == token ? std::string(1, char(token)) : std::string(1, char(token)) + "(bad value)";
   return "token " + std::to_string(token);
}

void beginScan(const char* text)
{
   // Names are interned during the scan, so the table must be running; it is left alone if an
   // earlier test has started it.
   if (!StringTable::isStarted())
      StringTable::startUp();
   consoleAllocReset();
   Scanner::setSource(text, nullptr);
   Scanner::restart();
}

// Every token of text until the end, described and separated by blanks.
std::string scanAll(const char* text, bool withLines = false)
{
   beginScan(text);
   std::string tokens;
   for (;;)
   {
      // Cleared for each token, so that one whose value was never set can't pass with the value of
      // the token before.
      ScriptTokenValue value = {};
      const S32 token = Scanner::nextToken(value);
      if (token == 0)
         break;
      if (!tokens.empty())
         tokens += ' ';
      tokens += describe(token, value);
      // Asked after the token was read, so a token that spans lines shows the line where reading
      // stopped.
      if (withLines)
         tokens += "@" + std::to_string(Scanner::currentLine());
   }
   return tokens;
}

struct TokenCase
{
   const char* text;
   const char* tokens;
};

// Many cases fix where a token ends. In a--->b the first three characters don't form -->, so the
// scanner takes -- and then ->. A fraction needs digits on both sides of the point, so 5. is an
// integer and a point. Hexadecimal numbers past 32 bits end up with every bit set, so 0x100000000
// gives -1 just as 0xFFFFFFFF does, and 010 is plain decimal ten. A bad escape ends the whole
// scan, which is why the a after "\cz" is missing.
const TokenCase tokenCases[] = {
   // Variables and names.
   {"$pref::Video::mode", "var:$pref::video::mode"},
   {"%a:b", "var:%a:b"},
   {"$a::", "var:$a ::"},
   {"$a:", "var:$a :"},
   {"%_x1 $y", "var:%_x1 var:$y"},
   {"A::b", "id:a :: id:b"},
   {"$1x", "illegal"},
   {"$1", "illegal int:1"},
   {"$ a", "illegal id:a"},
   // Words.
   {"switch$x", "switch$ id:x"},
   {"switch $x", "switch var:$x"},
   {"true false trueish", "int:1 int:0 id:trueish"},
   {"a NL b TAB c SPC d @ e", "id:a cat:10 id:b cat:9 id:c cat:32 id:d cat:0 id:e"},
   {"NLx TABs SPC_", "id:nlx id:tabs id:spc_"},
   {"IF If if", "id:if id:if if"},
   {"break case continue datablock default do else for function if namespace new newmsg or package return "
    "switch while",
    "break case continue datablock default do else for function if namespace new newmsg or package return switch "
    "while"},
   // Numbers.
   {"0x1F", "int:31"},
   {"0XfF", "int:255"},
   {"0xFFFFFFFF", "int:-1"},
   {"0x7FFFFFFF", "int:2147483647"},
   {"0x100000000", "int:-1"},
   {"0xg", "int:0 id:xg"},
   {"010", "int:10"},
   {"1.5", "float:1.5"},
   {"1e3", "float:1000"},
   {"2.5E-2", "float:0.0250000004"},
   {"1.5e+2", "float:150"},
   {"1.e5", "int:1 . id:e5"},
   {"1e", "int:1 id:e"},
   {".5", ". int:5"},
   {"5.", "int:5 ."},
   {"0.1", "float:0.100000001"},
   // Operators: every one, the longest match first.
   {"== != >= <= && || :: -- ++ $= !$= << >> += -= *= /= %= &= ^= |= <<= >>= -> -->",
    "== != >= <= && || :: -- ++ $= !$= << >> += -= *= /= %= &= ^= |= <<= >>= -> -->"},
   {"? [ ] ( ) + - * / < > | . ! : ; { } , & % ^ ~ =", "? [ ] ( ) + - * / < > | . ! : ; { } , & % ^ ~ ="},
   {"%g-->kid", "var:%g --> id:kid"},
   {"a--->b", "id:a -- -> id:b"},
   {"<<<=", "<< <="},
   {"!$==", "!$= ="},
   // Illegal bytes outside strings, kept inside them.
   {"# a", "illegal id:a"},
   {"`", "illegal"},
   {"\xC3\xA9", "illegal illegal"},
   {"\"#\xC3\xA9\"", "str:\"#\xC3\xA9\""},
   {"\x01", "illegal"},
   // Strings.
   {"\"a\\\"b\" 'c'", "str:\"a\\\"b\" tag:'c'"},
   {"\"one\" NL \"two\"", "str:\"one\" cat:10 str:\"two\""},
   {"\"x\ny\"", "illegal id:x id:y illegal"},
   {"\"\\x4\"", ""},
   {"\"ok\" \"\\cz\" a", "str:\"ok\""},
   // Comments.
   {"a // b\nc", "id:a id:c"},
   {"a /* b\n */ c", "id:a id:c"},
   {"/*/ a */b", "id:b"},
   {"///x\n", "doc:\"x\\n\""},
   {"///\nline\nx", "doc:\"\\nline\\n\" id:x"},
   {"/// a\r\n/// b\n\nfunction", "doc:\" a\\n b\\n\\n\" function"},
   {"////x\ny", "id:y"},
   {"/// a\n  /// b\n", "doc:\" a\\n\" doc:\" b\\n\""},
};

TEST(ScriptScanner, TokensAndValues)
{
   for (const TokenCase& c : tokenCases)
      EXPECT_EQ(scanAll(c.text), c.tokens) << "text: " << c.text;
}

TEST(ScriptScanner, NamesAreInternedWithoutLetterCase)
{
   beginScan("Foo FOO $Var $vAR");
   ScriptTokenValue values[4];
   for (ScriptTokenValue& value : values)
      Scanner::nextToken(value);
   // These compare the table entries themselves, so Foo and FOO must share one entry and not
   // merely have similar letters.
   EXPECT_EQ(values[0].name, values[1].name);
   EXPECT_EQ(values[2].name, values[3].name);
   EXPECT_EQ(values[0].name, StringTable::intern("foo"));
}

TEST(ScriptScanner, CountsLines)
{
   const TokenCase cases[] = {
      {"a\nb\n\nc", "id:a@1 id:b@2 id:c@4"},
      {"a\r\nb\r\n\r\nc", "id:a@1 id:b@2 id:c@4"},
      // A carriage return alone is no line break.
      {"a\rb", "id:a@1 id:b@1"},
      {"a /* x\n\ny */ b", "id:a@1 id:b@3"},
      {"a /* x\r\ny */ b", "id:a@1 id:b@2"},
      // A documentation comment counts the line feeds it keeps.
      {"///x\n///y\n\nb", "doc:\"x\\ny\\n\\n\"@4 id:b@4"},
      {"a // c\nb", "id:a@1 id:b@2"},
      {"\"a\" \n 'b'", "str:\"a\"@1 tag:'b'@2"},
   };
   for (const TokenCase& c : cases)
      EXPECT_EQ(scanAll(c.text, true), c.tokens) << "text: " << c.text;
}

TEST(ScriptScanner, WordsCarryTheirLine)
{
   beginScan("\n\nif\n   while");
   ScriptTokenValue value = {};
   ASSERT_EQ(Scanner::nextToken(value), TOKEN_IF);
   EXPECT_EQ(value.integer, 3);
   ASSERT_EQ(Scanner::nextToken(value), TOKEN_WHILE);
   EXPECT_EQ(value.integer, 4);
}

TEST(ScriptScanner, TokensLongerThanItsBuffer)
{
   // One string, one documentation comment and one variable name each run to 100000 characters,
   // and each must come back as a single token.
   const std::string body(100000, 'q');
   const std::string text = "a = \"" + body + "\"; ///" + body + "\n$" + body;
   EXPECT_EQ(scanAll(text.c_str()), "id:a = str:\"" + body + "\" ; doc:\"" + body + "\\n\" var:$" + body);

   // Escapes cut by the pieces the text is read in decode whole.
   std::string escapes;
   // Each round adds a four-character and a two-character escape, 180000 characters in total, so
   // that the ends of the pieces can fall inside an escape.
   for (int i = 0; i < 30000; ++i)
      escapes += "\\x41\\n";
   std::string decoded;
   // The scanner turns \x41 into A and \n into a line feed, and describe then writes the line feed
   // as \n again.
   for (int i = 0; i < 30000; ++i)
      decoded += "A\\n";
   EXPECT_EQ(scanAll(("b = \"" + escapes + "\";").c_str()), "id:b = str:\"" + decoded + "\" ;");
}

TEST(ScriptScanner, StopsAtTheFirstZeroByte)
{
   // The scanner is given no length, so the zero byte is the end of the text and the c behind it
   // is never seen.
   const char text[] = "a b\0c";
   EXPECT_EQ(scanAll(text), "id:a id:b");
}

TEST(ScriptScanner, ReadPositionIsTheStartOfTheNextLine)
{
   beginScan("a b\nc\n");
   ScriptTokenValue value = {};
   Scanner::nextToken(value);
   // The text counts as read up to the end of the line that holds the token. Both a and b are in
   // the first line, whose four characters include the line feed, so the position stays at 4 until
   // c moves it to 6, the end of the text.
   EXPECT_EQ(Scanner::readPosition(), 4u);
   Scanner::nextToken(value);
   EXPECT_EQ(Scanner::readPosition(), 4u);
   Scanner::nextToken(value);
   EXPECT_EQ(Scanner::readPosition(), 6u);
}
} // namespace
