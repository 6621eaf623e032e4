# Station windows (Qt Widgets), included at the end of src/station/CMakeLists.txt.
if(NOT ORVANTA_BUILD_UI)
  return()
endif()
add_library(orvanta_station_ui STATIC)
target_sources(orvanta_station_ui PRIVATE virtualstationwindow.h virtualstationwindow.cpp
  setunitcountdown.h setunitmonitor.h setunitmonitor.cpp hardwarepage.h hardwarepage.cpp
  hardwarecontrols.cpp hardwarelistdelegate.h hardwarelistdelegate.cpp
  hardwarerunner.h hardwarerunner.cpp)
target_link_libraries(orvanta_station_ui PUBLIC orvanta_station orvanta_widgets_ui Qt6::Widgets
                                                 orvanta_options)
