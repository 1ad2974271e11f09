tolvar_add_bench(xls_export_bench ${CMAKE_CURRENT_LIST_DIR}/xls_export_bench.cc LIBS tolvar_output)
tolvar_add_bench(invoice_report_bench ${CMAKE_CURRENT_LIST_DIR}/invoice_report_bench.cc
  LIBS tolvar_output)
target_compile_definitions(invoice_report_bench PRIVATE QT_NO_KEYWORDS)
