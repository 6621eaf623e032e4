# The on-screen keyboard (Qt Widgets), included from src/app/CMakeLists.txt.
add_library(orvanta_keyboard_ui STATIC)
target_sources(orvanta_keyboard_ui PRIVATE touchkeyboard.h touchkeyboard.cpp)
target_link_libraries(orvanta_keyboard_ui PUBLIC Qt6::Widgets orvanta_options)
