// The text functions, one case a line: searching, comparing by sign, lengths
// in bytes, trims, letter case of ASCII only, cutting and replacing.
function sign(%n) { if (%n < 0) return "-"; if (%n > 0) return "+"; return "0"; }

echo("[" @ strpos("abcabc", "c", 3) @ "]");
echo("[" @ strpos("abcabc", "c") @ "]");
echo("[" @ strpos("abcabc", "c", -1) @ "]");
echo("[" @ strpos("abcabc", "c", 10) @ "]");
echo("[" @ strpos("abc", "", 3) @ "]");
echo("[" @ strstr("abc", "x") @ "]");
echo("[" @ strstr("abc", "") @ "]");
echo("[" @ strstr("abcbc", "bc") @ "]");
echo("[" @ sign(strcmp("a", "b")) @ sign(strcmp("b", "a")) @ sign(strcmp("a", "a")) @ sign(strcmp("a", "A")) @ "]");
echo("[" @ sign(stricmp("ABC", "abc")) @ sign(stricmp("abd", "ABC")) @ sign(stricmp("É", "é")) @ "]");
echo("[" @ strlen("é") @ "]");
echo("[" @ expandEscape(ltrim(" \t\n\r x \n")) @ "]");
echo("[" @ expandEscape(rtrim(" x\r \t\n")) @ "]");
echo("[" @ trim("\t x y \n") @ "]");
echo("[" @ stripChars("a-b_c-d", "-_") @ "]");
echo("[" @ strupr("café") @ "]");
echo("[" @ strlwr("CAFÉ Ab") @ "]");
echo("[" @ strchr("a/b/c", "/") @ "]");
echo("[" @ strrchr("a/b/c", "/x") @ "]");
echo("[" @ strchr("abc", "x") @ "]");
echo("[" @ strrchr("abc", "x") @ "]");
echo("[" @ strchr("abc", "") @ "]");
echo("[" @ strreplace("aaa", "aa", "b") @ "]");
echo("[" @ strreplace("abc", "", "x") @ "]");
echo("[" @ strreplace("a", "a", "aa") @ "]");
echo("[" @ strreplace("Aa", "a", "-") @ "]");
echo("[" @ getSubStr("abc", -1, 2) @ "]");
echo("[" @ getSubStr("abc", 1, -2) @ "]");
echo("[" @ getSubStr("abc", 3, 1) @ "]");
echo("[" @ getSubStr("abc", 1, 1000000000) @ "]");
echo("[" @ getSubStr("abcdef", 2, 3) @ "]");
echo("[" @ stripTrailingSpaces("name__ ") @ "]");
echo("[" @ stripTrailingSpaces("_ _") @ "]");
echo("[" @ stripColorCodes("\c1red\c9 \x10café\x11\tx") @ "]");
quit();
