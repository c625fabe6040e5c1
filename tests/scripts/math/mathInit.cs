// mathInit reinstalls the math kernels and says what it installs: what the
// processor offers for no word or "detect", otherwise the named extensions the
// processor has (3DNow only on top of MMX); unknown words are skipped.
mathInit();
mathInit("C");
mathInit("sse");
mathInit("MMX", "3DNOW");
mathInit("3DNOW");
mathInit("detect", "SSE");
mathInit("C", "altivec", "FPU");
quit();
