tolvar_add_bench(xls_export_bench ${CMAKE_CURRENT_LIST_DIR}/xls_export_bench.cc
  LIBS tolvar_xls tolvar_output_text)
tolvar_add_bench(invoice_report_bench ${CMAKE_CURRENT_LIST_DIR}/invoice_report_bench.cc
  LIBS tolvar_report tolvar_export)
