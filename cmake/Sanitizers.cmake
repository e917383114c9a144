# The sanitizer build:
#  - ZENVORA_SANITIZE: the whole program and its tests with AddressSanitizer
#    and UndefinedBehaviorSanitizer (g++ or clang);
#  - ZENVORA_FUZZ as well: with clang, the program's code also instrumented
#    for libFuzzer, so that the same objects serve the tests and the targets
#    of fuzz/ (the tests call the instrumentation's empty default hooks).
# Checks stay recoverable so that the suppression files apply; the run-time
# options (tools/sanitizers/) make every report that is not suppressed fatal.
set(ZENVORA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # clang includes this check in "undefined"; g++ needs it named.
  list(APPEND ZENVORA_SANITIZER_FLAGS -fsanitize=float-cast-overflow)
endif()
if(ZENVORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (configure with CXX=clang++ CC=clang).")
  endif()
  list(APPEND ZENVORA_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Line tables only: reports still name every function, file and line of
  # their stacks (inlined calls too), and the objects are smaller and quicker
  # to build and link.
  list(APPEND ZENVORA_SANITIZER_FLAGS -gline-tables-only)
endif()
add_compile_options(${ZENVORA_SANITIZER_FLAGS})
add_link_options(-fsanitize=address,undefined)
