# The window: how soon it is shown after the program starts, and a calculation started from its
# button against the same calculation without a window.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
tolvar_add_bench(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cc
  LIBS tolvar_window_services tolvar_ui tolvar_embedded_data tolvar_pharmacydb tolvar_pharmacy_sql
       Qt6::Test)
