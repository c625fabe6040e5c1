# The fuzz targets, one per reader of outside data (see cmake/KorvalFuzz.cmake).
korval_fuzz_target(scriptText scriptText.cpp corpus/scriptText DICTIONARY scriptText.dict)
korval_fuzz_target(compiledScript compiledScript.cpp corpus/compiledScript)
