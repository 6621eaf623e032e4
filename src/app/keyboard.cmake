# The on-screen keyboard (Qt Widgets), included from src/app/CMakeLists.txt.
add_library(orvanta_keyboard_ui STATIC)
target_sources(orvanta_keyboard_ui PRIVATE touchkeyboard.h touchkeyboard.cpp)
target_include_directories(orvanta_keyboard_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orvanta_keyboard_ui PUBLIC Qt6::Widgets orvanta_options)
