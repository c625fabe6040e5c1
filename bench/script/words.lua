-- Word and token functions over a 100 KB text of 1,024 lines of 16 words: the
-- lines are taken off the front one by one (each time keeping the rest of the
-- text), and each line's words are counted and read. Twelve passes; the words
-- and their letters counted.
local function run()
   local text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi"
   for _ = 1, 10 do
      text = text .. "\n" .. text
   end
   local words, letters = 0, 0
   for _ = 1, 12 do
      local rest = text
      while rest ~= "" do
         local stop = string.find(rest, "\n", 1, true)
         local line
         if stop then
            line, rest = string.sub(rest, 1, stop - 1), string.sub(rest, stop + 1)
         else
            line, rest = rest, ""
         end
         local lineWords = {}
         for word in string.gmatch(line, "[^ \t\n]+") do
            lineWords[#lineWords + 1] = word
         end
         for j = 1, #lineWords do
            letters = letters + #lineWords[j]
         end
         words = words + #lineWords
      end
   end
   return words .. " " .. letters .. " " .. #text
end
print(run())
