-- 200,000 text appends: numbers appended to a line, which is measured and
-- started again after every 1,000; the total length in thousands.
local function run()
   local total = 0
   local line = ""
   for i = 0, 199999 do
      line = line .. " " .. i
      if i % 1000 == 999 then
         total = total + #line
         line = ""
      end
   end
   return string.format("%g", total / 1000)
end
print(run())
