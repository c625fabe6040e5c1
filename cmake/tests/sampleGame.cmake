# The sample game in example/ runs headless to its end: the crew, the ship's
# behaviors answering a call on the ship, the countdown and the exit callback.
# It runs in a fresh copy of example/, since a game writes into its folder
# (the compiled scripts beside their sources).
add_test(NAME example.sampleGame
  COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$(dirname \"$1\")\" && cp -R \"$2\" \"$1\" && exec env -u DISPLAY KORVAL_HEADLESS=1 XDG_DATA_HOME=\"$3\" \"$4\" -project \"$1\""
    sampleGame ${CMAKE_BINARY_DIR}/exampletest/game ${CMAKE_SOURCE_DIR}/example
    ${CMAKE_BINARY_DIR}/exampletest/xdg $<TARGET_FILE:korval>)
set_tests_properties(example.sampleGame PROPERTIES
  TIMEOUT 60
  PASS_REGULAR_EXPRESSION "Engineer keeps the engines running\nThe ship carries 3 thrusters\\.\n.*Lift-off at [0-9]+ ms.*\n  Ship's main thruster fires at 100 kN\n  Ship's left thruster fires at 40 kN\n  Ship's right thruster fires at 40 kN\nLaunch is done\nGoodbye after"
  FAIL_REGULAR_EXPRESSION "[Ee]rror|Unknown command|Unable to find")
