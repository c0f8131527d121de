# How everything is compiled, and what more holds for the two libraries.

set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Libraries and programs share one folder, which is where Windows looks for a DLL.
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Results are promised bit for bit, so products and sums are never fused or reordered.
add_compile_options(-msse3 -ffp-contract=off -Wall -Wextra -Werror)

if(QELS_SANITIZE)
  set(CMAKE_C_FLAGS_RELEASE "-O1 -g1")
  set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1")
  add_compile_options(-fsanitize=${QELS_SANITIZE} -fno-sanitize-recover=all)
  add_compile_definitions(QELS_SANITIZED)
  add_link_options(-fsanitize=${QELS_SANITIZE})
else()
  set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
endif()

if(WIN32)
  add_link_options(-static)  # no MinGW run-time DLL
endif()

# Records are built in caller memory of unknown type, hence no type-based aliasing. The library
# computes in its caller's rounding mode, so the compiler may not fold what is equal only when
# rounding to nearest, such as (-a)·b into -(a·b), nor evaluate arithmetic at compile time.
function(qels_compile_as_library target)
  target_compile_options(${target} PRIVATE
    -fno-exceptions -fno-rtti -fno-math-errno -fno-strict-aliasing -frounding-math
    -ffunction-sections -falign-loops=32 -Wshadow)
  if(NOT QELS_SANITIZE)  # callers' real-time threads have small stacks
    target_compile_options(${target} PRIVATE -Wframe-larger-than=22000)
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# A shared library that needs only the C library and runs nothing when it is loaded.
function(qels_link_as_library target)
  target_link_options(${target} PRIVATE LINKER:--gc-sections)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
  elseif(NOT QELS_SANITIZE)
    target_link_options(${target} PRIVATE
      -nostartfiles -static-libgcc LINKER:--as-needed,--no-undefined,-z,now)
  endif()
endfunction()
