include(CheckCXXCompilerFlag)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)

# Unloading a module must really unload it: no STB_GNU_UNIQUE symbols pinning it in memory.
check_cxx_compiler_flag(-fno-gnu-unique LX3D_HAS_NO_GNU_UNIQUE)
if(LX3D_HAS_NO_GNU_UNIQUE)
  add_compile_options(-fno-gnu-unique)
endif()

if(LX3D_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
