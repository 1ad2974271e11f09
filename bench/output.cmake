tolvar_add_bench(xls_export_bench ${CMAKE_CURRENT_LIST_DIR}/xls_export_bench.cc LIBS tolvar_output)
