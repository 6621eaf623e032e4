# Competitors page windows (Qt Widgets), included at the end of src/lists/CMakeLists.txt. Each
# window adds its own target_sources block, so that windows land without touching each other's
# lines.
if(NOT ORVANTA_BUILD_UI)
  return()
endif()
add_library(orvanta_lists_ui STATIC)
target_link_libraries(orvanta_lists_ui PUBLIC orvanta_lists orvanta_widgets_ui Qt6::Widgets
                                               orvanta_options)

# --- competitors page ---
target_sources(orvanta_lists_ui PRIVATE competlist.h competlist.cpp competitorspage.h
  competitorspage.cpp)
# --- end competitors page ---

# --- competitor editor ---
target_sources(orvanta_lists_ui PRIVATE editcmp.h editcmp.cpp)
# --- end competitor editor ---

# --- summary table ---
target_sources(orvanta_lists_ui PRIVATE summarypanel.h summarypanel.cpp)
# --- end summary table ---

# --- number window ---
target_sources(orvanta_lists_ui PRIVATE setnumberswindow.h setnumberswindow.cpp)
# --- end number window ---
# --- clipboard and CSV exchange ---
target_sources(orvanta_lists_ui PRIVATE importbox.h importbox.cpp exportfields.h exportfields.cpp
  clipboardexchange.h clipboardexchange.cpp)
# --- end clipboard and CSV exchange ---

# --- vacancy windows ---
target_sources(orvanta_lists_ui PRIVATE vacancywindows.h vacancywindows.cpp)
# --- end vacancy windows ---

# --- list output window ---
target_sources(orvanta_lists_ui PRIVATE outlistwindow.h outlistwindow.cpp)
target_link_libraries(orvanta_lists_ui PUBLIC orvanta_lists_print Qt6::PrintSupport)
# --- end list output window ---
