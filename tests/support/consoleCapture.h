// Captures what the console prints, for any test binary. While the console
// prints straight to stderr, the capture reads stderr.
#pragma once

#include <string>
#include <vector>

// Collects every message printed while it lives.
class OutputCapture
{
public:
   OutputCapture();
   ~OutputCapture();
   OutputCapture(const OutputCapture&) = delete;
   OutputCapture& operator=(const OutputCapture&) = delete;

   // The texts printed so far, one per line, in order.
   std::vector<std::string> texts() const;

private:
   // Takes in what stderr got so far; goOn keeps capturing afterwards.
   void collect(bool goOn) const;

   mutable bool mCapturing;
   mutable std::vector<std::string> mTexts;
};
