// The texts of the interface in both languages, as typed records: one `TextTable` per
// language, built by `makeTextTable(id)`. A table is immutable once built and shared, so a
// page that keeps an older table keeps its texts after a language switch. Any thread.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace zt {

struct TextTable {
  // The language the table was built for: "eng" gives the English texts; "ees" and any
  // other id the local ones. Pages ask `isEnglish`.
  std::string id;

  std::string caption, yes, park_calcu, close, set;

  struct Settings {
    std::string caption, language, about, feedback, hints, hints_sub;
    // The text size pages' title and samples, the same in both languages.
    std::string text_size, sample_title, sample_subtitle, sample_text;
  } settings;

  struct Time {
    std::string minutes_ago, hours_ago, days_ago, days, hours, minutes, seconds;
  } time;

  struct Feedback {
    std::string name, email, content, send, thanks;
  } feedback;

  struct Flight {
    std::string serving, boarding, gate, closed, open, baggage, security_line, estimated_flighttime,
        estimated_arrivaltime, estimated_distance, baggage_line, checkin_counter, boarding_starts, departs, arrives,
        destination_weather, currency, currency_rate, non_shengen, additional_passport, notifications, parking, share,
        remove;
    struct SecurityStatus {
      std::string low, medium, high;
    } security_status;
    // The check-in row's label and the transport control's, the same in both languages;
    // the word after the baggage countdown (local only, and only in a table of "ees").
    std::string checkin, transport, baggage_within;
    std::string belt;  // a belt's name on the terminal map
  } flight;

  // Section titles by section index; [0] is unused so the index reads as written (1 to 10).
  std::array<std::string, 11> categories;

  struct Error {
    std::string header, status, subheader, time;
  } error;

  // The my flight page's hint boxes, by entry 1 to 3 ([0] unused); entry 3 has a header only.
  struct HintBox {
    std::string header, firstRow, secondRow;
  };
  std::array<HintBox, 4> hintBox;

  struct List {
    std::string location, people_recommend, recommend, offers, offer;
  } list;

  struct ParkingCalculator {
    std::string choose_parking;
    // A car park's name and its area codes, by entry 1 and 2 ([0] unused).
    struct Lot {
      std::string name, areas;
    };
    std::array<Lot, 3> lots;
    std::string parking_start, parking_end, parking_fee, parking_time, time_day, time_hour, time_min;
  } parking_calculator;

  struct Calendar {
    std::array<std::string, 8> days;     // 1 to 7, Monday first ([0] unused)
    std::array<std::string, 13> months;  // 1 to 12, January first ([0] unused)
  } calendar;
};

using TextTableRef = std::shared_ptr<const TextTable>;

// Whether a language id, or a table, is the English one; no table reads as the local
// language.
inline bool isEnglish(std::string_view languageId) { return languageId == "eng"; }
inline bool isEnglish(const TextTable& table) { return isEnglish(table.id); }
inline bool isEnglish(const TextTableRef& table) { return table && isEnglish(*table); }

// A fresh table of the language `id`: English for "eng", the local texts for any other id,
// which the table keeps as its `id`.
TextTableRef makeTextTable(const std::string& id);

}  // namespace zt
