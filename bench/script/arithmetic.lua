-- A 3,000,000-iteration loop of float and integer arithmetic; every value
-- stays exact as a single-precision float.
local function run()
   local sum = 0.0
   local bits = 0
   for i = 0, 2999999 do
      sum = sum + (i % 7) * 0.5 - 1.5
      bits = (bits + (i & 255)) % 65536
   end
   return string.format("%g %d", sum, bits)
end
print(run())
