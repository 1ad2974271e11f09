tolvar_add_bench(core_bench ${CMAKE_CURRENT_LIST_DIR}/core_pass_bench.cc LIBS tolvar_core)
tolvar_add_bench(amounts_bench ${CMAKE_CURRENT_LIST_DIR}/amounts_bench.cc LIBS tolvar_core)
target_include_directories(amounts_bench PRIVATE ${PROJECT_SOURCE_DIR})
