# Course windows (Qt Widgets), included at the end of src/courses/CMakeLists.txt.
if(NOT ORVANTA_BUILD_UI)
  return()
endif()
add_library(orvanta_courses_ui STATIC
  courseicons.h courseicons.cpp
  courseeditorparts.h courseeditorparts.cpp
  coursepointdelegate.h coursepointdelegate.cpp
  cpointeditor.h cpointeditor.cpp
  courseeditor.h courseeditor.cpp
  coursespage.h coursespage.cpp
)
target_include_directories(orvanta_courses_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orvanta_courses_ui PUBLIC orvanta_courses orvanta_data orvanta_widgets_ui
                                                Qt6::Widgets orvanta_options)
