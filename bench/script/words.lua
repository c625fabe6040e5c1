-- A 10,000-word text split into an array word by word, joined again with
-- blanks and compared with the original.
local function run()
   local parts = {"w0"}
   for i = 1, 9999 do
      parts[#parts + 1] = "w" .. i
   end
   local text = table.concat(parts, " ")
   local words = {}
   for word in string.gmatch(text, "[^ \t\n]+") do
      words[#words + 1] = word
   end
   local joined = table.concat(words, " ")
   return #words .. " " .. (joined == text and 0 or 1)
end
print(run())
