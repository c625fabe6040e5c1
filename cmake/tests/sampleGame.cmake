# The sample game in example/ runs headless to its end: the crew, the ship's
# behaviors answering a call on the ship, the countdown, the level flown by
# its pilot (its score, the objects made and destroyed, the frames run) and
# the exit callback.
# It runs in a fresh copy of example/, since a game writes into its folder
# (the compiled scripts beside their sources).
function(korval_sample_game_run name folder breakage pass fail)
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$(dirname \"$1\")\" && cp -R \"$2\" \"$1\" && ${breakage} exec env -u DISPLAY KORVAL_HEADLESS=1 XDG_DATA_HOME=\"$3\" \"$4\" -project \"$1\""
      sampleGame ${CMAKE_BINARY_DIR}/exampletest/${folder} ${CMAKE_SOURCE_DIR}/example
      ${CMAKE_BINARY_DIR}/exampletest/${folder}xdg $<TARGET_FILE:korval>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 60 PASS_REGULAR_EXPRESSION "${pass}" FAIL_REGULAR_EXPRESSION "${fail}")
endfunction()

korval_sample_game_run(example.sampleGame game ""
  "Engineer keeps the engines running\nThe ship carries 3 thrusters\\.\n.*Lift-off at [0-9]+ ms.*\n  Ship's main thruster fires at 100 kN\n  Ship's left thruster fires at 40 kN\n  Ship's right thruster fires at 40 kN\nLaunch is done\n.*Score: [0-9]+\nObjects made: [1-9][0-9]*, destroyed: [1-9][0-9]*\nFrames: (4[5-9][0-9]|50[0-9])\n.*Goodbye after"
  "[Ee]rror|Unknown command|Unable to find")

# The same run with a picture missing, another one broken and a short row in
# the level file: each is named once, and the level is flown to its end.
korval_sample_game_run(example.sampleGameBrokenAssets broken
  "rm -f \"$1/media/ship.png\" \"$1/level/level1.layer\" && echo broken > \"$1/media/stars2.png\" && sed -i '10s/.*/#..../' \"$1/level/level1.txt\" &&"
  "Missing game file media/ship\\.png; the game goes on without it\\.\n.*media/stars2.*Broken level file level/level1\\.txt: row 10 has 5 cells, not 64; the rest plays as floor\\.\n.*Score: [0-9]+\nObjects made: [1-9][0-9]*, destroyed: [1-9][0-9]*\nFrames: [1-9][0-9]*\n.*Goodbye after"
  "ship\\.png.*ship\\.png|stars2.*stars2.*stars2|level1\\.txt:.*level1\\.txt:|Unknown command|Unable to find")
