# Windows programs built the way Microsoft's tools build them: clang for the MSVC target, linked by
# lld-link, which reads what Microsoft's linker reads. This machine has no C run-time library for
# that target, so the programs link none and have entry points of their own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_C_FLAGS_INIT -ffreestanding)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,/nodefaultlib")
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "Libraries that every program links")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
