tolvar_add_bench(core_bench ${CMAKE_CURRENT_LIST_DIR}/core_pass_bench.cc LIBS tolvar_core)
