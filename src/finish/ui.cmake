# Finish desk windows (Qt Widgets), included at the end of src/finish/CMakeLists.txt.
if(NOT ORVANTA_BUILD_UI)
  return()
endif()
add_library(orvanta_finish_ui STATIC
  readdecisiondialog.h readdecisiondialog.cpp
  finishpage.h finishpage.cpp finishpageoutput.cpp
  pendingreads.h pendingreads.cpp
  resultsoutputdialog.h resultsoutputdialog.cpp
)
target_link_libraries(orvanta_finish_ui PUBLIC orvanta_finish orvanta_finish_print
                                               orvanta_widgets_ui Qt6::Widgets
                                               orvanta_options)
