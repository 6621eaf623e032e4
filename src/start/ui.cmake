# Start windows (Qt Widgets), included at the end of src/start/CMakeLists.txt.
if(NOT ORVANTA_BUILD_UI)
  return()
endif()
add_library(orvanta_start_ui STATIC
  startclock.h startclock.cpp
  latecompetitors.h latecompetitors.cpp
  startpagewidgets.h startpagewidgets.cpp
  startquestiondialog.h startquestiondialog.cpp
  startpage.h startpage.cpp
  drawwindow.h drawwindow.cpp
)
target_link_libraries(orvanta_start_ui PUBLIC orvanta_start orvanta_widgets_ui Qt6::Widgets
                                               orvanta_options)
