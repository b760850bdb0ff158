# The debug server reads HTTP requests from any program on the machine.
velmora_fuzz_target(fuzz_http_request SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_http_request.cpp DEPENDS velmora_net
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/http_request)
# The HTTP client reads answers from any server a script names.
velmora_fuzz_target(fuzz_http_response SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_http_response.cpp DEPENDS velmora_net
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/seeds/http_response)
