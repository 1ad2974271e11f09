# The whole calculation as tolvar-batch runs it: pharmacy database (embedded engine), store
# write-outs, price workbook import and both passes.
tolvar_add_bench(calculation_bench ${CMAKE_CURRENT_LIST_DIR}/calculation_bench.cc
  LIBS tolvar_embedded_data tolvar_pharmacy_sql)
tolvar_link_optimized(calculation_bench)
