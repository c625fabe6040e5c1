// The script grammar: which programs it accepts, the tree it builds for
// them, the lines its nodes carry, partial parses and nesting depth.
#include "console/compiler/parser.h"
#include "console/compiler/scanner.h"
#include "printedLines.h"
#include "scriptTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Feeds script text to the parser and compares the tree it builds, printed as nested prefix
// expressions, with the expected text. parseScript gives 0 for an accepted program, 1 for a syntax
// error and 2 for a parser stack overflow. The tree, like the scanner's error flag, is global
// state left by the last parse, so a check has to read it before anything else is parsed. Some
// tests walk the nodes from Parser::statementList instead, to see lines, shared nodes and depth
// that the printed form doesn't show.
struct TreeCase
{
   const char* text;
   const char* tree;
};

// Parses each text first, because the flag and the tree checked afterwards are what that parse
// left behind. A new PrintedLines for each case keeps one case's reports from failing the next.
// The count is passed along because the pointer doesn't carry the array's size.
void expectTrees(const TreeCase* cases, size_t count)
{
   for (size_t i = 0; i < count; ++i)
   {
      PrintedLines printed;
      EXPECT_EQ(parseScript(cases[i].text), 0) << "text: " << cases[i].text;
      EXPECT_FALSE(Scanner::hadSyntaxError()) << "text: " << cases[i].text;
      EXPECT_TRUE(printed.lines().empty()) << "text: " << cases[i].text;
      EXPECT_EQ(printParsedTree(), cases[i].tree) << "text: " << cases[i].text;
   }
}

TEST(ScriptParser, AcceptedPrograms)
{
   // Several forms are rewritten on the way to the tree. Names print in lower case, functions of a
   // package carry its name as in p/f, and ++ becomes += 1.0. A for without a test gets the
   // constant 1, while its missing start and step print as _. In the switch, 1 or 2 becomes two
   // comparisons joined by ||, and the empty default leaves no else block.
   const TreeCase cases[] = {
      {"function f() {}", "(function f () {})"},
      {"function A::b(%x, %y) { return; }", "(function a::b (%x %y) {(return)})"},
      {"package P { function f() {} function g() {} };", "(function p/f () {}) (function p/g () {})"},
      {"%a = %b = 3;", "(= %a (= %b 3))"},
      {"%x = break;", "(= %x break)"},
      {"%o.f[1, 2] += 4;", "(.+= %o f[(comma 1 2)] 4)"},
      {"%o.f--;", "(.-= %o f 1.0)"},
      {"Parent::f(%this);", "(parent parent::f %this)"},
      {"new ScriptObject(A : B, 1, 2) { f = 1; g[2] = 3; datablock = D; new ScriptObject() {}; };",
       "(new scriptobject a :b (1 2) {(.= - f 1) (.= - g[2] 3) (.= - datablock d)} "
       "{(new scriptobject \"\" : () {} {})})"},
      {"%x = new (%c)([%n]);", "(= %x (new %c [%n] : () {} {}))"},
      {"new SimSet([] : P, 5);", "(new simset [\"\"] :p (5) {} {})"},
      {"newmsg M(N : P) { f = 1; };", "(newmsg m n :p () {(.= - f 1)} {})"},
      {"newmsg M();", "(newmsg m \"\" : () {} {})"},
      {"datablock SimDataBlock(D : P) { f = 1; };", "(datablock simdatablock d :p () {(.= - f 1)} {})"},
      {"do %i++; while (%i < 3)", "(do {(+= %i 1.0)} (< %i 3))"},
      {"for (;;) {}", "(loop _ 1 _ {})"},
      {"switch (1) { case 1 or 2: default: }", "(if (|| (== 1 1) (== 1 2)) {})"},
      {"%o.f = {1, 2};", "(.= %o f {1 2})"},
      {"%v = %g-->(%n) @ %g->kid;", "(= %v (@ (--> %g %n) (-> %g kid)))"},
      {"%x = *%y;", "(= %x (deref %y))"},
      {"/// Says hello.\nfunction f() {}", "(doc \" Says hello.\\n\") (function f () {})"},
      {"echo('t' NL \"s\");", "(call echo (NL 't' \"s\"))"},
      {"function f(, %a) {}", "(function f (%a) {})"},
      {"", ""},
   };
   expectTrees(cases, countOf(cases));
}

TEST(ScriptParser, RejectedProgramsPrintParseError)
{
   // The grammar is narrower than C. A do loop ends at its closing parenthesis, so a semicolon
   // after it is an error, and a bare value or sum is no statement. Functions can't be declared
   // inside blocks, and a package needs a function in it and a semicolon behind it. A default must
   // follow at least one case and come last, and fields must come before nested objects. Keywords
   // count in lower case alone, so IF (1) reads as a call that lacks its semicolon.
   const char* cases[] = {
      "do {} while (0);",
      "function f() {};",
      "datablock SimDataBlock(D) {};",
      "%a + 1;",
      "5;",
      "f;",
      "(%a = 1);",
      "++%a;",
      "{ echo(1); }",
      "for (;;);",
      "if (1) { function f() {} }",
      "package P { };",
      "package P { function f() {} }",
      "switch (1) { default: }",
      "switch (1) { case 1: default: case 2: }",
      "%x = {1, 2};",
      "new ScriptObject()",
      "new ScriptObject(A) { new ScriptObject(); f = 1; };",
      "f(1,);",
      "IF (1) echo(1);",
      "namespace::f();",
      "f(1,\n/// no documentation here\n2);",
      "%s = \"broken\nstring\";",
      "%s = \"\\x4\";",
   };
   for (const char* text : cases)
   {
      PrintedLines printed;
      EXPECT_EQ(parseScript(text), 1) << "text: " << text;
      EXPECT_TRUE(Scanner::hadSyntaxError()) << "text: " << text;
      // The first 2 is the error level and the second the message type. Comparing the whole list
      // also proves that a failed parse reports once, even when the scanner met the error, as with
      // the broken string or the bad escape.
      EXPECT_EQ(printed.lines(), std::vector<std::string>{"2/2 parse error"}) << "text: " << text;
   }
}

TEST(ScriptParser, PrecedenceAndAssociativity)
{
   // From loosest to tightest the cases give ?:, ||, &&, |, ^, &, equality, ordering, text
   // operators, shifts, sums and products. The text operators $=, !$=, @, SPC and TAB share one
   // level and group from the left. So does ?:, unlike in C: %a ? 1 : %b ? 2 : 3 becomes (%a ? 1 :
   // %b) ? 2 : 3, which gives 2 for a true %a, not 1. An else belongs to the nearest if.
   const TreeCase cases[] = {
      {"%r = 1 + 2 @ 3 * 4;", "(= %r (@ (+ 1 2) (* 3 4)))"},
      {"%r = 2 < 3 @ 4;", "(= %r (< 2 (@ 3 4)))"},
      {"%r = 1 << 2 + 1;", "(= %r (<< 1 (+ 2 1)))"},
      {"%r = 1 @ 2 << 3;", "(= %r (@ 1 (<< 2 3)))"},
      {"%r = 1 | 2 ^ 3 & 1;", "(= %r (| 1 (^ 2 (& 3 1))))"},
      {"%r = 1 & 2 == 3;", "(= %r (& 1 (== 2 3)))"},
      {"%r = 1 != 2 >= 3;", "(= %r (!= 1 (>= 2 3)))"},
      {"%r = 1 || 2 && 3 | 4;", "(= %r (|| 1 (&& 2 (| 3 4))))"},
      {"%r = !%a == 1;", "(= %r (== (! %a) 1))"},
      {"%r = ~%a * -%b;", "(= %r (* (~ %a) (- %b)))"},
      {"%r = 1 + 2 * 3 - 4 / 5 % 6;", "(= %r (- (+ 1 (* 2 3)) (% (/ 4 5) 6)))"},
      {"%r = 1 - 2 - 3;", "(= %r (- (- 1 2) 3))"},
      {"%r = 8 >> 2 << 1;", "(= %r (<< (>> 8 2) 1))"},
      {"%r = \"a\" $= \"b\" @ \"c\" !$= %d;", "(= %r (!$= (@ ($= \"a\" \"b\") \"c\") %d))"},
      {"%r = %a SPC %b TAB %c;", "(= %r (TAB (SPC %a %b) %c))"},
      {"%r = %a ? 1 : %b ? 2 : 3;", "(= %r (? (? %a 1 %b) 2 3))"},
      {"%r = %a ? %b ? 1 : 2 : 3;", "(= %r (? %a (? %b 1 2) 3))"},
      {"%r = %a || %b ? 1 : %c || %d;", "(= %r (? (|| %a %b) 1 (|| %c %d)))"},
      {"%r = -%a.b;", "(= %r (- (. %a b)))"},
      {"%r = -%a.f(1) * 2;", "(= %r (* (- (method f %a 1)) 2))"},
      {"%r = *%a @ 1;", "(= %r (@ (deref %a) 1))"},
      {"%r = %a.b.c[1];", "(= %r (. (. %a b) c[1]))"},
      {"%r = %a->b.c;", "(= %r (. (-> %a b) c))"},
      {"%r = 1 + %a = 2;", "(= %r (+ 1 (= %a 2)))"},
      {"%r = (1 + 2) * 3;", "(= %r (* (+ 1 2) 3))"},
      {"%r = 1.5 + 0x10 + true;", "(= %r (+ (+ 1.5 16) 1))"},
      {"if (%a) if (%b) f(); else g();", "(if %a {(if %b {(call f)} {(call g)})})"},
      {"if (%a) { f(); } else if (%b) g(); else { h(); i(); }",
       "(if %a {(call f)} {(if %b {(call g)} {(call h) (call i)})})"},
   };
   expectTrees(cases, countOf(cases));
}

TEST(ScriptParser, CallsObjectsAndRewrites)
{
   // A call through parent in any of the letter cases tried becomes a parent call, while Foo::f
   // stays an ordinary call with a namespace. Several indexes fold from the left into comma nodes,
   // so [1, 2, 3] prints as (comma (comma 1 2) 3). Fields set inside an object's braces name no
   // object and print - in its place. A nested object is a child when it stands alone and a value
   // when it is assigned to a field.
   const TreeCase cases[] = {
      {"parent::f(); PARENT::g(1);", "(parent parent::f) (parent parent::g 1)"},
      {"Foo::f(1, 2);", "(call foo::f 1 2)"},
      {"%o.f(1);", "(method f %o 1)"},
      {"%o.f(1, 2).g();", "(method g (method f %o 1 2))"},
      {"Obj.f();", "(method f obj)"},
      {"for (%i = 0; ; %i++) {}", "(loop (= %i 0) 1 (+= %i 1.0) {})"},
      {"for (; %i < 3; ) %i--;", "(loop _ (< %i 3) _ {(-= %i 1.0)})"},
      {"while (%i) { %i--; continue; break; }", "(loop _ %i _ {(-= %i 1.0) (continue) (break)})"},
      {"%a[1]++; %a[%i] -= 2; %a <<= 1; %a >>= 2; %a %= 3; %a |= 4;",
       "(+= %a[1] 1.0) (-= %a[%i] 2) (<<= %a 1) (>>= %a 2) (%= %a 3) (|= %a 4)"},
      {"%o.f *= 2; %o.g[1] /= 3; %o.h &= 1; %o.i ^= 2;", "(.*= %o f 2) (./= %o g[1] 3) (.&= %o h 1) (.^= %o i 2)"},
      {"%a[1, 2, 3] = 4;", "(= %a[(comma (comma 1 2) 3)] 4)"},
      {"%r = %a[%i, %j];", "(= %r %a[(comma %i %j)])"},
      {"%o.f = {1, %b, \"c\"};", "(.= %o f {1 %b \"c\"})"},
      {"%o.f[1] = 2;", "(.= %o f[1] 2)"},
      {"return %a;", "(return %a)"},
      {"%n = new ScriptObject(Name) { new ScriptGroup(Kid : Base, %x) { a = 1; }; new ScriptObject(); };",
       "(= %n (new scriptobject name : () {} {(new scriptgroup kid :base (%x) {(.= - a 1)} {}) "
       "(new scriptobject \"\" : () {} {})}))"},
      {"%o.f = new ScriptObject() { g = new ScriptObject(); };",
       "(.= %o f (new scriptobject \"\" : () {(.= - g (new scriptobject \"\" : () {} {}))} {}))"},
   };
   expectTrees(cases, countOf(cases));
}

TEST(ScriptParser, SwitchBecomesAnIfChain)
{
   // Each further case becomes the single statement in the else block of the case before it, and
   // the default becomes the else block of the last case. Values joined by or nest to the right: 2
   // or 3 or 4 gives 2 || (3 || 4). The word pass marks an if whose else block is the next case,
   // so the last case doesn't print it.
   const TreeCase cases[] = {
      {"switch (%x) { case 1: a(); case 2 or 3 or 4: b(); default: c(); }",
       "(if (== %x 1) {(call a)} {(if (|| (== %x 2) (|| (== %x 3) (== %x 4))) {(call b)} {(call c)})} pass)"},
      {"switch$ (%s) { case \"a\" or \"b\": x(); case \"c\": }",
       "(if (|| ($= %s \"a\") ($= %s \"b\")) {(call x)} {(if ($= %s \"c\") {})} pass)"},
      {"switch (%x) { case 1: switch (%y) { case 2: b(); } }", "(if (== %x 1) {(if (== %y 2) {(call b)})})"},
   };
   expectTrees(cases, countOf(cases));

   // Every comparison of every case reuses the one switch-expression node.
   ASSERT_EQ(parseScript("switch (f()) { case 1 or 2: case 3: }"), 0);
   // Printed trees would look the same with copies of f(), so the check compares node addresses.
   // The first if tests 1 or 2, and its else block starts with the if that tests 3.
   const IfStmtNode* first = dynamic_cast<const IfStmtNode*>(Parser::statementList());
   ASSERT_NE(first, nullptr);
   const BinaryExprNode* either = dynamic_cast<const BinaryExprNode*>(first->test);
   const BinaryExprNode* one = dynamic_cast<const BinaryExprNode*>(either->left);
   const BinaryExprNode* two = dynamic_cast<const BinaryExprNode*>(either->right);
   const BinaryExprNode* three =
      dynamic_cast<const BinaryExprNode*>(static_cast<const IfStmtNode*>(first->elseBlock)->test);
   ASSERT_TRUE(one && two && three);
   EXPECT_EQ(one->left, two->left);
   EXPECT_EQ(one->left, three->left);
   // The value 1 must stand alone under its comparison, with no link left to the 2 that follows it
   // in the or list.
   EXPECT_EQ(one->right->next, nullptr);
}

// Walks a statement list, the blocks inside it included.
template <typename Visit>
void visitStatements(const StmtNode* list, Visit visit)
{
   for (const StmtNode* node = list; node; node = node->next)
   {
      // A node is visited before its blocks, so the lines collected by a visitor follow the order
      // of the statements. An absent block is a null list and ends the loop at once.
      visit(node);
      if (auto n = dynamic_cast<const IfStmtNode*>(node))
      {
         visitStatements(n->ifBlock, visit);
         visitStatements(n->elseBlock, visit);
      }
      else if (auto n = dynamic_cast<const LoopStmtNode*>(node))
         visitStatements(n->body, visit);
      else if (auto n = dynamic_cast<const FunctionDeclStmtNode*>(node))
         visitStatements(n->body, visit);
   }
}

TEST(ScriptParser, NodesCarryTheirFileAndLine)
{
   const char* text = "%a = 1;\n"
                      "if (%a)\n"
                      "   f();\n"
                      "while (%a)\n"
                      "{\n"
                      "   g();\n"
                      "}\n"
                      "for (%i = 0;\n"
                      "     %i < 3;\n"
                      "     %i++) {}\n"
                      "do\n"
                      "{\n"
                      "} while (0)\n"
                      "switch (%a) {\n"
                      "   case 1:\n"
                      "      h();\n"
                      "   case 2: }\n";
   ASSERT_EQ(parseScript(text, "lines.cs"), 0);
   std::string lines;
   visitStatements(Parser::statementList(), [&](const StmtNode* node) {
      EXPECT_STREQ(node->fileName, "lines.cs");
      lines += std::to_string(node->line) + " ";
   });
   // Assignment 1, if 2 (f 3), while 4 (g 6), for 8, do 13 (its while),
   // the cases of the switch 15 (h 16) and 17.
   EXPECT_EQ(lines, "1 2 3 4 6 8 13 15 16 17 ");
}

TEST(ScriptParser, DeclarationsBeforeAnErrorStay)
{
   PrintedLines printed;
   // The error is in the third statement: a and b were complete by then and stay in the list,
   // while c comes after it and is never added.
   EXPECT_EQ(parseScript("function a() {}\nfunction b() { return 1; }\n%x = ;\nfunction c() {}\n"), 1);
   EXPECT_EQ(printParsedTree(), "(function a () {}) (function b () {(return 1)})");
}

TEST(ScriptParser, ParsesShareNoNodes)
{
   PrintedLines printed;
   // Failing and accepted programs take turns, so a node left over from one would show up in the
   // tree of the next. The fifth text breaks off inside an object that isn't finished, so no
   // statement is added and its tree is empty.
   const TreeCase runs[] = {
      {"function a() {}\nfunction b() {} %x = ;", "(function a () {}) (function b () {})"},
      {"function c() {}", "(function c () {})"},
      {"function d() {} function e() {}", "(function d () {}) (function e () {})"},
      {"%y = 2;", "(= %y 2)"},
      {"new ScriptObject(A : B, 1, 2) { f = 1; new ScriptObject() {", ""},
      {"%z = 3;", "(= %z 3)"},
   };
   for (const TreeCase& run : runs)
   {
      // The result goes unchecked because the first and fifth texts are meant to fail; what counts
      // here is the tree.
      parseScript(run.text);
      EXPECT_EQ(printParsedTree(), run.tree) << "text: " << run.text;
   }
}

std::string repeat(const std::string& text, S32 count)
{
   std::string result;
   for (S32 i = 0; i < count; ++i)
      result += text;
   return result;
}

TEST(ScriptParser, DeepNestingWithinTheStackLimit)
{
   const std::string parentheses = "%x = " + repeat("(", 2000) + "1" + repeat(")", 2000) + ";";
   const std::string calls = "%x = " + repeat("f(", 2000) + "1" + repeat(")", 2000) + ";";
   // An else if sits in the else block of the if before it, and so does each further case of a
   // switch, so both of these chains also make trees about 1000 levels deep.
   std::string elseIfs = "if (%a == 0) f();";
   for (S32 i = 1; i < 1000; ++i)
      elseIfs += " else if (%a == " + std::to_string(i) + ") f();";
   elseIfs += " else g();";
   std::string cases = "switch (%a) {";
   for (S32 i = 0; i < 1000; ++i)
      cases += " case " + std::to_string(i) + ": f();";
   cases += " default: g(); }";

   for (const std::string& text : {parentheses, calls, elseIfs, cases})
   {
      PrintedLines printed;
      // The programs run to thousands of characters, so a failure shows just the first 40.
      EXPECT_EQ(parseScript(text.c_str()), 0) << text.substr(0, 40);
      EXPECT_TRUE(printed.lines().empty());
   }

   // The calls nest 2000 deep in the tree.
   ASSERT_EQ(parseScript(calls.c_str()), 0);
   S32 depth = 0;
   // The program is a single assignment, which makes the cast valid. From its value the walk goes
   // down through the one argument of each call until it meets the constant 1, which is no call
   // and ends the loop.
   const ExprNode* node = static_cast<const AssignExprNode*>(Parser::statementList())->value;
   while (auto call = dynamic_cast<const FuncCallExprNode*>(node))
   {
      ++depth;
      node = call->args;
   }
   EXPECT_EQ(depth, 2000);
}

TEST(ScriptParser, TooDeepNestingOverflowsTheStack)
{
   // Ten times the depth accepted in the test above. The overflow has its own result, 2, but still
   // sets the same error flag as a syntax error and is also reported once.
   const std::string text = "%x = " + repeat("(", 20000) + "1" + repeat(")", 20000) + ";";
   PrintedLines printed;
   EXPECT_EQ(parseScript(text.c_str()), 2);
   EXPECT_TRUE(Scanner::hadSyntaxError());
   EXPECT_EQ(printed.lines(), std::vector<std::string>{"2/2 parser stack overflow"});
   // The parser is usable again afterwards.
   EXPECT_EQ(parseScript("%y = ((1));"), 0);
   // Just the new assignment is in the tree, so nothing of the abandoned parse is carried over.
   EXPECT_EQ(printParsedTree(), "(= %y 1)");
}
} // namespace
