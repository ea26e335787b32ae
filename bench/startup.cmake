if(NOT WIN32)
  cb_add_bench(startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp LIBS cb_shell cb_platform_memory)
  target_compile_definitions(startup_bench PRIVATE CB_BOOK_DIR="${CB_BOOK_DIR}")
  add_dependencies(startup_bench book-tree)

  cb_add_bench(colouring_bench ${CMAKE_CURRENT_SOURCE_DIR}/colouring_bench.cpp LIBS cb_shell cb_platform_memory)
  target_compile_definitions(colouring_bench PRIVATE CB_BOOK_DIR="${CB_BOOK_DIR}")
  add_dependencies(colouring_bench book-tree)
endif()

if(TARGET cb_platform_sdl AND NOT WIN32)
  cb_add_bench(window_bench ${CMAKE_CURRENT_SOURCE_DIR}/window_bench.cpp LIBS cb_shell cb_platform_sdl
               cb_test_sdl_input cb_bench_system)
endif()

if(TARGET cb_platform_sdl)
  foreach(name hover_bench wipe_bench)
    cb_add_bench(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp LIBS cb_shell cb_platform_sdl
                 cb_test_sdl_input cb_bench_system)
    target_compile_definitions(${name} PRIVATE CB_BOOK_DIR="${CB_BENCH_BOOK_DIR}")
    add_dependencies(${name} book-tree)
  endforeach()
endif()
