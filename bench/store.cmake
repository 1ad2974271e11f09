# Writing items of the embedded store out to files.
tolvar_add_bench(store_writeout_bench ${CMAKE_CURRENT_LIST_DIR}/store_writeout.cc
  LIBS tolvar_embedded_data)
