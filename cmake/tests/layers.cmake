# The foundation and the Linux platform layer linked without the console
# (cmake/layers/foundationLinkCheck.cpp): with no log sink installed, a
# foundation error reaches stderr.
add_test(NAME layers.foundationLinksAlone COMMAND $<TARGET_FILE:korval_foundation_link>)
set_tests_properties(layers.foundationLinksAlone PROPERTIES
  PASS_REGULAR_EXPRESSION "foundation link check: no console, so this line goes to stderr")
