#pragma once

// Names, classes and clubs for the made-up events of the screenshot programs: Cyrillic and
// Latin, one very long surname and one very long club.
namespace SamplePeople {

inline const char *const Surnames[] = {"Иванов",  "Смирнова", "Кузнецов", "Попова",
                                       "Morozov", "Volkova",  "Лебедев",  "Новикова",
                                       "Fedorov", "Egorova",  "Соколов",  "Константинопольская"};
inline const char *const Names[] = {"Пётр", "Анна",  "Илья",    "Мария", "Sergei", "Olga",
                                    "Иван", "Ольга", "Nikolai", "Daria", "Глеб",   "Василиса"};
inline const char *const Classes[] = {"М21", "Ж21", "M35", "W35", "М18", "Ж18", "M55"};
inline const char *const Clubs[] = {"Азимут", "North Trail", "Ока",
                                    "СК «Лесная тропа» Нижний Новгород", "Lynx"};

} // namespace SamplePeople
