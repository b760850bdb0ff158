# Expressions come straight from scenario text ("$" attribute values and conditions).
velmora_fuzz_target(fuzz_expression SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_expression.cpp DEPENDS velmora_variables
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/expression)
