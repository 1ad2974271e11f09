# Writing items of the embedded store out to files, and the price workbook import.
tolvar_add_bench(store_bench ${CMAKE_CURRENT_LIST_DIR}/store_bench.cc LIBS tolvar_embedded_data)
