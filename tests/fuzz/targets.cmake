# The fuzz targets, one per reader of outside data (see cmake/KorvalFuzz.cmake).
korval_fuzz_target(scriptText scriptText.cpp corpus/scriptText DICTIONARY scriptText.dict)
korval_fuzz_target(compiledScript compiledScript.cpp corpus/compiledScript)
korval_fuzz_target(objectRecord objectRecord.cpp corpus/objectRecord)
korval_fuzz_target(chunkFile chunkFile.cpp corpus/chunkFile)
korval_fuzz_target(zipArchive zipArchive.cpp corpus/zipArchive)
korval_fuzz_target(journal journal.cpp corpus/journal)
korval_fuzz_target(fileObjects fileObjects.cpp corpus/fileObjects)
korval_fuzz_target(bitStream bitStream.cpp corpus/bitStream)
