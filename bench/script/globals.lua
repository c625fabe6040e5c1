-- Global variables read and written in two passes of 1,000,000 steps: a score
-- stepped and wrapped, the laps counted and the last step kept.
local function run()
   Bench_score = 0
   Bench_step = 3
   Bench_laps = 0
   for _ = 1, 2 do
      for i = 0, 999999 do
         Bench_score = Bench_score + Bench_step
         if Bench_score >= 1000 then
            Bench_score = Bench_score - 1000
            Bench_laps = Bench_laps + 1
         end
         Bench_last = i
      end
   end
   return Bench_score .. " " .. Bench_laps .. " " .. Bench_last
end
print(run())
