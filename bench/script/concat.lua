-- A 100 KB text built one piece at a time.
local function run()
   local text = ""
   for i = 0, 10239 do
      text = text .. "abcdefghij"
   end
   return #text
end
print(run())
