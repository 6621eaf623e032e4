# Competitors page windows (Qt Widgets), included at the end of src/lists/CMakeLists.txt.
if(NOT ORVANTA_BUILD_UI)
  return()
endif()
add_library(orvanta_lists_ui STATIC
  competlist.h competlist.cpp
  competitorspage.h competitorspage.cpp
  editcmp.h editcmp.cpp
  summarypanel.h summarypanel.cpp
  setnumberswindow.h setnumberswindow.cpp
  importbox.h importbox.cpp
  exportfields.h exportfields.cpp
  clipboardexchange.h clipboardexchange.cpp
  vacancywindows.h vacancywindows.cpp
  eventcheckwindow.h eventcheckwindow.cpp
  outlistwindow.h outlistwindow.cpp
)
target_link_libraries(orvanta_lists_ui PUBLIC orvanta_lists orvanta_lists_print orvanta_widgets_ui
                                               Qt6::Widgets Qt6::PrintSupport orvanta_options)
