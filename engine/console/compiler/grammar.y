/* The script grammar: an LALR(1) parser whose reductions build the syntax
   tree and thread the top-level declarations into the global statement list.
   The first syntax error ends the parse; there is no recovery. */

%define api.pure full
%define api.prefix {scriptParser}
%define api.token.prefix {TOKEN_}
%define api.value.type {union ScriptTokenValue}
%expect 0

%code requires {
#include "console/compiler/ast.h"

// A list under construction: keeping its last node makes appending cheap.
struct ParseList
{
   StmtNode* head;
   StmtNode* tail;
};

struct ParseFieldAccess
{
   ExprNode* object;
   StringEntry slotName;
   ExprNode* index;
};

struct ParseChildAccess
{
   ExprNode* object;
   ExprNode* nameExpr;
   bool searchDescendants;
};

struct ParseObjectBody
{
   SlotAssignNode* fields;
   ObjectDeclNode* children;
};

struct ParseAssignOperator
{
   S32 op;
   ExprNode* value;
};

// The value of a token or of a reduced rule on the parser's value stack.
union ScriptTokenValue
{
   S32 integer;
   F64 real;
   StringEntry name;
   char* text;
   StmtNode* stmt;
   ExprNode* expr;
   ParseList list;
   ParseFieldAccess fieldAccess;
   ParseChildAccess childAccess;
   ParseObjectBody objectBody;
   ParseAssignOperator assignOperator;
};
}

%code top {
#include <new>

// The parser stacks start at 200 entries and double up to 10000; deeper
// nesting is refused with "parser stack overflow".
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYMALLOC(size) ::operator new(size)
#define YYFREE(block) ::operator delete(block)
}

%code {
#include "console/compiler/parser.h"
#include "console/compiler/scanner.h"
#include "platform/platformString.h"

namespace
{
ParseList sStatementList = {nullptr, nullptr};

int scriptParserlex(SCRIPTPARSERSTYPE* value) { return Scanner::nextToken(*value); }

void scriptParsererror(const char* message)
{
   // The generator says "memory exhausted" when its stacks are full.
   const bool overflow = compareString(message, "memory exhausted") == 0;
   Scanner::reportSyntaxError("%s", overflow ? "parser stack overflow" : "parse error");
}

ParseList listOf(StmtNode* node)
{
   ParseList list = {node, node};
   while (list.tail && list.tail->next)
      list.tail = list.tail->next;
   return list;
}

ParseList emptyList() { return ParseList{nullptr, nullptr}; }

// Appends node (and any nodes already linked after it).
ParseList appendTo(ParseList list, StmtNode* node)
{
   if (!node)
      return list;
   if (!list.head)
      return listOf(node);
   list.tail->next = node;
   list.tail = listOf(node).tail;
   return list;
}

ExprNode* exprList(const ParseList& list) { return static_cast<ExprNode*>(list.head); }

// One switch value compared with the switch expression.
ExprNode* caseComparison(ExprNode* switchExpr, ExprNode* value, bool compareText)
{
   if (compareText)
      return StreqExprNode::alloc(switchExpr, value, true);
   return IntBinaryExprNode::alloc(TOKEN_OP_EQ, switchExpr, value);
}

// Each case's value list becomes one test: the comparisons joined with "||"
// from right to left, all sharing the switch expression node.
IfStmtNode* buildSwitch(ExprNode* switchExpr, IfStmtNode* caseList, bool compareText)
{
   for (IfStmtNode* arm = caseList; arm; arm = arm->passSwitchTest ? static_cast<IfStmtNode*>(arm->elseBlock) : nullptr)
   {
      ExprNode* values = arm->test;
      U32 count = 0;
      for (StmtNode* value = values; value; value = value->next)
         ++count;
      ExprNode** comparisons = static_cast<ExprNode**>(::operator new(sizeof(ExprNode*) * count));
      U32 index = 0;
      for (StmtNode* value = values; value;)
      {
         StmtNode* following = value->next;
         value->next = nullptr;
         comparisons[index++] = caseComparison(switchExpr, static_cast<ExprNode*>(value), compareText);
         value = following;
      }
      ExprNode* test = comparisons[count - 1];
      while (index-- > 1)
         test = IntBinaryExprNode::alloc(TOKEN_OP_OR, comparisons[index - 1], test);
      ::operator delete(comparisons);
      arm->test = test;
   }
   return caseList;
}

FuncCallExprNode* methodCall(ExprNode* object, StringEntry name, const ParseList& args)
{
   object->next = args.head;
   return FuncCallExprNode::alloc(name, nullptr, object, true);
}

ObjectDeclNode* objectDeclaration(ExprNode* className, ExprNode* objectName, bool isInternalName,
                                  StringEntry parentName, const ParseList& args, const ParseObjectBody& body)
{
   return ObjectDeclNode::alloc(className, objectName, exprList(args), parentName, body.fields, body.children,
                                false, isInternalName, false);
}

ParseObjectBody noBody() { return ParseObjectBody{nullptr, nullptr}; }
} // namespace

S32 Parser::parse() { return scriptParserparse(); }

StmtNode* Parser::statementList() { return sStatementList.head; }

void Parser::clearStatementList() { sStatementList = emptyList(); }
}

%token <integer> BREAK CASE CONTINUE DATABLOCK DEFAULT DO ELSE FOR FUNCTION IF NAMESPACE NEW NEWMSG OR PACKAGE
%token <integer> RETURN SWITCH SWITCH_TEXT WHILE
%token <name> IDENT VAR
%token <integer> INT_CONST
%token <real> FLOAT_CONST
%token <text> STRING_CONST TAGGED_CONST DOC_COMMENT
%token <integer> CONCAT
%token <integer> OP_EQ OP_NE OP_GE OP_LE OP_AND OP_OR OP_COLONCOLON OP_MINUSMINUS OP_PLUSPLUS OP_STREQ OP_STRNE
%token <integer> OP_SHL OP_SHR OP_PLUS_ASSIGN OP_MINUS_ASSIGN OP_MUL_ASSIGN OP_DIV_ASSIGN OP_MOD_ASSIGN
%token <integer> OP_AND_ASSIGN OP_XOR_ASSIGN OP_OR_ASSIGN OP_SHL_ASSIGN OP_SHR_ASSIGN OP_CHILD OP_DESCENDANT
%token ILLEGAL

/* From loosest to tightest. An "else" belongs to the nearest "if"; an
   assignment takes the whole expression to its right. */
%precedence IF_WITHOUT_ELSE
%precedence ELSE
%precedence '=' OP_PLUS_ASSIGN OP_MINUS_ASSIGN OP_MUL_ASSIGN OP_DIV_ASSIGN OP_MOD_ASSIGN OP_AND_ASSIGN OP_XOR_ASSIGN
       OP_OR_ASSIGN OP_SHL_ASSIGN OP_SHR_ASSIGN
%left '?' ':'
%left OP_OR
%left OP_AND
%left '|'
%left '^'
%left '&'
%left OP_EQ OP_NE
%left '<' '>' OP_GE OP_LE
%left CONCAT OP_STREQ OP_STRNE
%left OP_SHL OP_SHR
%left '+' '-'
%left '*' '/' '%'
%precedence UNARY
%precedence '.' OP_CHILD OP_DESCENDANT

%type <stmt> declaration statement function_declaration package_declaration block
%type <stmt> if_statement while_statement for_statement switch_statement datablock_declaration
%type <list> function_list parameter_list statement_list child_objects expression_list argument_list
%type <list> field_assignments constructor_arguments case_values
%type <stmt> case_list field_assignment
%type <expr> expression statement_expression optional_expression object_declaration message_declaration call
%type <expr> object_name class_name index_list
%type <name> parent_name
%type <fieldAccess> field_access
%type <childAccess> child_access
%type <objectBody> object_body message_body
%type <assignOperator> assignment_operator

%start program

%%

program
   : declaration_list
   ;

declaration_list
   : %empty
   | declaration_list declaration           { sStatementList = appendTo(sStatementList, $2); }
   ;

declaration
   : statement
   | function_declaration
   | package_declaration
   ;

package_declaration
   : PACKAGE IDENT '{' function_list '}' ';'
      {
         for (StmtNode* function = $4.head; function; function = function->next)
            function->setPackage($2);
         $$ = $4.head;
      }
   ;

function_list
   : function_declaration                   { $$ = listOf($1); }
   | function_list function_declaration     { $$ = appendTo($1, $2); }
   ;

function_declaration
   : FUNCTION IDENT '(' parameter_list ')' '{' statement_list '}'
      { $$ = FunctionDeclStmtNode::alloc($2, nullptr, static_cast<VarNode*>($4.head), $7.head); }
   | FUNCTION IDENT OP_COLONCOLON IDENT '(' parameter_list ')' '{' statement_list '}'
      { $$ = FunctionDeclStmtNode::alloc($4, $2, static_cast<VarNode*>($6.head), $9.head); }
   ;

parameter_list
   : %empty                                 { $$ = emptyList(); }
   | VAR                                    { $$ = listOf(VarNode::alloc($1, nullptr)); }
   | parameter_list ',' VAR                 { $$ = appendTo($1, VarNode::alloc($3, nullptr)); }
   ;

statement_list
   : %empty                                 { $$ = emptyList(); }
   | statement_list statement               { $$ = appendTo($1, $2); }
   ;

statement
   : if_statement
   | while_statement
   | for_statement
   | datablock_declaration
   | switch_statement
   | BREAK ';'                              { $$ = BreakStmtNode::alloc(); }
   | CONTINUE ';'                           { $$ = ContinueStmtNode::alloc(); }
   | RETURN ';'                             { $$ = ReturnStmtNode::alloc(nullptr); }
   | RETURN expression ';'                  { $$ = ReturnStmtNode::alloc($2); }
   | statement_expression ';'               { $$ = $1; }
   | DOC_COMMENT                            { $$ = StrConstNode::alloc($1, false, true); }
   ;

datablock_declaration
   : DATABLOCK IDENT '(' IDENT parent_name ')' '{' field_assignments '}' ';'
      {
         $$ = ObjectDeclNode::alloc(ConstantNode::alloc($2), ConstantNode::alloc($4), nullptr, $5,
                                    static_cast<SlotAssignNode*>($8.head), nullptr, true, false, false);
      }
   ;

message_declaration
   : NEWMSG class_name '(' object_name parent_name ')' '{' message_body '}'
      { $$ = ObjectDeclNode::alloc($2, $4, nullptr, $5, $8.fields, nullptr, false, false, true); }
   | NEWMSG class_name '(' object_name parent_name ')'
      { $$ = ObjectDeclNode::alloc($2, $4, nullptr, $5, nullptr, nullptr, false, false, true); }
   ;

object_declaration
   : NEW class_name '(' object_name parent_name constructor_arguments ')' '{' object_body '}'
      { $$ = objectDeclaration($2, $4, false, $5, $6, $9); }
   | NEW class_name '(' object_name parent_name constructor_arguments ')'
      { $$ = objectDeclaration($2, $4, false, $5, $6, noBody()); }
   | NEW class_name '(' '[' object_name ']' parent_name constructor_arguments ')' '{' object_body '}'
      { $$ = objectDeclaration($2, $5, true, $7, $8, $11); }
   | NEW class_name '(' '[' object_name ']' parent_name constructor_arguments ')'
      { $$ = objectDeclaration($2, $5, true, $7, $8, noBody()); }
   ;

parent_name
   : %empty                                 { $$ = nullptr; }
   | ':' IDENT                              { $$ = $2; }
   ;

object_name
   : %empty                                 { $$ = StrConstNode::alloc("", false, false); }
   | expression
   ;

constructor_arguments
   : %empty                                 { $$ = emptyList(); }
   | ',' expression_list                    { $$ = $2; }
   ;

message_body
   : %empty                                 { $$ = noBody(); }
   | field_assignments                      { $$ = ParseObjectBody{static_cast<SlotAssignNode*>($1.head), nullptr}; }
   ;

object_body
   : %empty                                 { $$ = noBody(); }
   | field_assignments                      { $$ = ParseObjectBody{static_cast<SlotAssignNode*>($1.head), nullptr}; }
   | child_objects                          { $$ = ParseObjectBody{nullptr, static_cast<ObjectDeclNode*>($1.head)}; }
   | field_assignments child_objects
      {
         $$ = ParseObjectBody{static_cast<SlotAssignNode*>($1.head), static_cast<ObjectDeclNode*>($2.head)};
      }
   ;

child_objects
   : object_declaration ';'                 { $$ = listOf($1); }
   | child_objects object_declaration ';'   { $$ = appendTo($1, $2); }
   ;

block
   : '{' statement_list '}'                 { $$ = $2.head; }
   | statement
   ;

switch_statement
   : SWITCH '(' expression ')' '{' case_list '}'
      { $$ = buildSwitch($3, static_cast<IfStmtNode*>($6), false); }
   | SWITCH_TEXT '(' expression ')' '{' case_list '}'
      { $$ = buildSwitch($3, static_cast<IfStmtNode*>($6), true); }
   ;

/* Until the switch is reduced, each case's test holds its list of values. */
case_list
   : CASE case_values ':' statement_list
      { $$ = IfStmtNode::alloc($1, exprList($2), $4.head, nullptr, false); }
   | CASE case_values ':' statement_list DEFAULT ':' statement_list
      { $$ = IfStmtNode::alloc($1, exprList($2), $4.head, $7.head, false); }
   | CASE case_values ':' statement_list case_list
      { $$ = IfStmtNode::alloc($1, exprList($2), $4.head, $5, true); }
   ;

case_values
   : expression                             { $$ = listOf($1); }
   | case_values OR expression              { $$ = appendTo($1, $3); }
   ;

if_statement
   : IF '(' expression ')' block %prec IF_WITHOUT_ELSE
      { $$ = IfStmtNode::alloc($1, $3, $5, nullptr, false); }
   | IF '(' expression ')' block ELSE block
      { $$ = IfStmtNode::alloc($1, $3, $5, $7, false); }
   ;

while_statement
   : WHILE '(' expression ')' block
      { $$ = LoopStmtNode::alloc($1, nullptr, $3, nullptr, $5, false); }
   | DO block WHILE '(' expression ')'
      { $$ = LoopStmtNode::alloc($3, nullptr, $5, nullptr, $2, true); }
   ;

for_statement
   : FOR '(' optional_expression ';' optional_expression ';' optional_expression ')' block
      { $$ = LoopStmtNode::alloc($1, $3, $5, $7, $9, false); }
   ;

optional_expression
   : %empty                                 { $$ = nullptr; }
   | expression
   ;

statement_expression
   : call
   | object_declaration
   | message_declaration
   | VAR '=' expression                     { $$ = AssignExprNode::alloc($1, nullptr, $3); }
   | VAR '[' index_list ']' '=' expression  { $$ = AssignExprNode::alloc($1, $3, $6); }
   | VAR assignment_operator                { $$ = AssignOpExprNode::alloc($1, nullptr, $2.op, $2.value); }
   | VAR '[' index_list ']' assignment_operator
      { $$ = AssignOpExprNode::alloc($1, $3, $5.op, $5.value); }
   | field_access assignment_operator
      { $$ = SlotAssignOpNode::alloc($1.object, $1.slotName, $1.index, $2.op, $2.value); }
   | field_access '=' expression
      { $$ = SlotAssignNode::alloc($1.object, $1.index, $1.slotName, $3); }
   | field_access '=' '{' expression_list '}'
      { $$ = SlotAssignNode::alloc($1.object, $1.index, $1.slotName, exprList($4)); }
   ;

expression
   : statement_expression
   | '(' expression ')'                     { $$ = $2; }
   | expression '+' expression              { $$ = FloatBinaryExprNode::alloc('+', $1, $3); }
   | expression '-' expression              { $$ = FloatBinaryExprNode::alloc('-', $1, $3); }
   | expression '*' expression              { $$ = FloatBinaryExprNode::alloc('*', $1, $3); }
   | expression '/' expression              { $$ = FloatBinaryExprNode::alloc('/', $1, $3); }
   | expression '%' expression              { $$ = IntBinaryExprNode::alloc('%', $1, $3); }
   | expression '&' expression              { $$ = IntBinaryExprNode::alloc('&', $1, $3); }
   | expression '^' expression              { $$ = IntBinaryExprNode::alloc('^', $1, $3); }
   | expression '|' expression              { $$ = IntBinaryExprNode::alloc('|', $1, $3); }
   | expression '<' expression              { $$ = IntBinaryExprNode::alloc('<', $1, $3); }
   | expression '>' expression              { $$ = IntBinaryExprNode::alloc('>', $1, $3); }
   | expression OP_GE expression            { $$ = IntBinaryExprNode::alloc(TOKEN_OP_GE, $1, $3); }
   | expression OP_LE expression            { $$ = IntBinaryExprNode::alloc(TOKEN_OP_LE, $1, $3); }
   | expression OP_EQ expression            { $$ = IntBinaryExprNode::alloc(TOKEN_OP_EQ, $1, $3); }
   | expression OP_NE expression            { $$ = IntBinaryExprNode::alloc(TOKEN_OP_NE, $1, $3); }
   | expression OP_AND expression           { $$ = IntBinaryExprNode::alloc(TOKEN_OP_AND, $1, $3); }
   | expression OP_OR expression            { $$ = IntBinaryExprNode::alloc(TOKEN_OP_OR, $1, $3); }
   | expression OP_SHL expression           { $$ = IntBinaryExprNode::alloc(TOKEN_OP_SHL, $1, $3); }
   | expression OP_SHR expression           { $$ = IntBinaryExprNode::alloc(TOKEN_OP_SHR, $1, $3); }
   | expression OP_STREQ expression         { $$ = StreqExprNode::alloc($1, $3, true); }
   | expression OP_STRNE expression         { $$ = StreqExprNode::alloc($1, $3, false); }
   | expression CONCAT expression           { $$ = StrcatExprNode::alloc($1, $3, $2); }
   | '-' expression %prec UNARY             { $$ = FloatUnaryExprNode::alloc('-', $2); }
   | '!' expression %prec UNARY             { $$ = IntUnaryExprNode::alloc('!', $2); }
   | '~' expression %prec UNARY             { $$ = IntUnaryExprNode::alloc('~', $2); }
   | '*' expression %prec UNARY             { $$ = KTagDerefNode::alloc($2); }
   | expression '?' expression ':' expression
      { $$ = ConditionalExprNode::alloc($1, $3, $5); }
   | TAGGED_CONST                           { $$ = StrConstNode::alloc($1, true, false); }
   | FLOAT_CONST                            { $$ = FloatNode::alloc($1); }
   | INT_CONST                              { $$ = IntNode::alloc($1); }
   | BREAK                                  { $$ = ConstantNode::alloc(StringTable::intern("break")); }
   | field_access                           { $$ = SlotAccessNode::alloc($1.object, $1.index, $1.slotName); }
   | child_access
      { $$ = InternalSlotAccessNode::alloc($1.object, $1.nameExpr, $1.searchDescendants); }
   | IDENT                                  { $$ = ConstantNode::alloc($1); }
   | STRING_CONST                           { $$ = StrConstNode::alloc($1, false, false); }
   | VAR                                    { $$ = VarNode::alloc($1, nullptr); }
   | VAR '[' index_list ']'                 { $$ = VarNode::alloc($1, $3); }
   ;

field_access
   : expression '.' IDENT                   { $$ = ParseFieldAccess{$1, $3, nullptr}; }
   | expression '.' IDENT '[' index_list ']'
      { $$ = ParseFieldAccess{$1, $3, $5}; }
   ;

child_access
   : expression OP_CHILD class_name         { $$ = ParseChildAccess{$1, $3, false}; }
   | expression OP_DESCENDANT class_name    { $$ = ParseChildAccess{$1, $3, true}; }
   ;

class_name
   : IDENT                                  { $$ = ConstantNode::alloc($1); }
   | '(' expression ')'                     { $$ = $2; }
   ;

assignment_operator
   : OP_PLUSPLUS                            { $$ = ParseAssignOperator{'+', FloatNode::alloc(1)}; }
   | OP_MINUSMINUS                          { $$ = ParseAssignOperator{'-', FloatNode::alloc(1)}; }
   | OP_PLUS_ASSIGN expression              { $$ = ParseAssignOperator{'+', $2}; }
   | OP_MINUS_ASSIGN expression             { $$ = ParseAssignOperator{'-', $2}; }
   | OP_MUL_ASSIGN expression               { $$ = ParseAssignOperator{'*', $2}; }
   | OP_DIV_ASSIGN expression               { $$ = ParseAssignOperator{'/', $2}; }
   | OP_MOD_ASSIGN expression               { $$ = ParseAssignOperator{'%', $2}; }
   | OP_AND_ASSIGN expression               { $$ = ParseAssignOperator{'&', $2}; }
   | OP_XOR_ASSIGN expression               { $$ = ParseAssignOperator{'^', $2}; }
   | OP_OR_ASSIGN expression                { $$ = ParseAssignOperator{'|', $2}; }
   | OP_SHL_ASSIGN expression               { $$ = ParseAssignOperator{TOKEN_OP_SHL, $2}; }
   | OP_SHR_ASSIGN expression               { $$ = ParseAssignOperator{TOKEN_OP_SHR, $2}; }
   ;

call
   : IDENT '(' argument_list ')'            { $$ = FuncCallExprNode::alloc($1, nullptr, exprList($3), false); }
   | IDENT OP_COLONCOLON IDENT '(' argument_list ')'
      { $$ = FuncCallExprNode::alloc($3, $1, exprList($5), false); }
   | expression '.' IDENT '(' argument_list ')'
      { $$ = methodCall($1, $3, $5); }
   ;

argument_list
   : %empty                                 { $$ = emptyList(); }
   | expression_list
   ;

expression_list
   : expression                             { $$ = listOf($1); }
   | expression_list ',' expression         { $$ = appendTo($1, $3); }
   ;

field_assignments
   : field_assignment                       { $$ = listOf($1); }
   | field_assignments field_assignment     { $$ = appendTo($1, $2); }
   ;

field_assignment
   : IDENT '=' expression ';'               { $$ = SlotAssignNode::alloc(nullptr, nullptr, $1, $3); }
   | DATABLOCK '=' expression ';'
      { $$ = SlotAssignNode::alloc(nullptr, nullptr, StringTable::intern("datablock"), $3); }
   | IDENT '[' index_list ']' '=' expression ';'
      { $$ = SlotAssignNode::alloc(nullptr, $3, $1, $6); }
   ;

index_list
   : expression
   | index_list ',' expression              { $$ = CommaCatExprNode::alloc($1, $3); }
   ;

%%
