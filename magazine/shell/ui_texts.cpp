/*
 * Builds the interface texts in one of two languages as a complete table. Each language has a
 * function that starts from an empty table and fills it group by group; makeTextTable picks one by
 * the requested id, stamps the id on the result and returns it as a shared pointer to const.
 * Adjustments that depend on the id therefore belong in makeTextTable, before that return. Both
 * language functions must fill the same fields, because a text left out still compiles and stays
 * an empty string.
 */
#include "magazine/shell/ui_texts.h"

namespace zt {
namespace {

// The English texts; `id` is set by the caller.
TextTable englishTexts() {
  TextTable t;
  t.caption = "English";
  t.yes = "Yes";
  t.park_calcu = "Parking calculator";
  t.close = "Close";
  t.set = "Set";

  // Each group is assigned whole from designated initialisers. They must follow the order in which
  // the struct declares its fields, and a field that is not named becomes an empty string.
  t.settings = {
      .caption = "Settings",
      .language = "Language",
      .about = "About",
      .feedback = "Feedback",
      .hints = "Hints",
      .hints_sub = "Would you like to see the hints?",
      .text_size = "TEKSTI SUURUS",
      .sample_title = "Title",
      .sample_subtitle = "Subtitle",
      .sample_text = "Drag slider until you can read this comfortably",
  };

  t.time = {
      .minutes_ago = "minutes ago",
      .hours_ago = "hours ago",
      .days_ago = "days ago",
      .days = "days",
      .hours = "hours",
      .minutes = "minutes",
      .seconds = "seconds",
  };

  t.feedback = {
      .name = "Name",
      .email = "E-mail",
      .content = "Content",
      .send = "Send",
      .thanks = "Thank you for your feedback!",
  };

  // baggage_within is empty in English, so appending it after a countdown adds nothing; only the
  // local texts have a word there.
  t.flight = {
      .serving = "Operated by",
      .boarding = "Expected boarding",
      .gate = "Gate",
      .closed = "Closed",
      .open = "Open",
      .baggage = "Baggage in",
      .security_line = "Estimated waiting time at security",
      .estimated_flighttime = "Scheduled flight time",
      .estimated_arrivaltime = "Estimated local arrival time",
      .estimated_distance = "Estimated travel distance",
      .baggage_line = "Baggage belt",
      .checkin_counter = "Check-in counters",
      .boarding_starts = "Boarding starts in",
      .departs = "Departs at",
      .arrives = "Arrives at",
      .destination_weather = "Destination weather",
      .currency = "Currency",
      .currency_rate = "Approx. currency rate",
      .non_shengen = "Non-Schengen destination!",
      .additional_passport = "Must pass additional passport control",
      .notifications = "Notifications",
      .parking = "Parking",
      .share = "Share",
      .remove = "Remove",
      .security_status = {.low = "Short", .medium = "Medium", .high = "Long"},
      .checkin = "Check-in",
      .transport = "Transport",
      .baggage_within = "",
      .belt = "Belt",
  };

  // The position is the section index: the leading empty string takes index 0, so categories[4] is
  // "FOOD & DRINK" and categories[10] is "MAPS". Inserting or dropping an entry shifts the titles
  // after it, and a list that is too short compiles with empty titles at the end.
  t.categories = {
      "",         "MY FLIGHT",           "DEPARTURES",          "ARRIVALS",       "FOOD & DRINK", "STORES",
      "SERVICES", "AIRLINES & CHECK-IN", "TRANSPORT & PARKING", "PASSENGER INFO", "MAPS",
  };

  t.error = {
      .header = "Network connection",
      .status = "LOST!",
      .subheader = "Application's content is",
      .time = "old!",
  };

  // The second pair of braces belongs to the array inside std::array. Without it the first {}
  // would initialise that whole inner array and the entries after it would be too many. Entry 3
  // names no rows, so its firstRow and secondRow are empty.
  t.hintBox = {{
      {},
      {.header = "Notifications enabled!",
       .firstRow = "You will receive a notification,",
       .secondRow = "when flight status updates."},
      {.header = "Notifications disabled!",
       .firstRow = "You won't receive any more",
       .secondRow = "notifications about the flight."},
      {.header = "Shared!"},
  }};

  t.list = {
      .location = "Location",
      .people_recommend = "people recommend",
      .recommend = "Recommend",
      .offers = "offers",
      .offer = "offer",
  };

  t.parking_calculator = {
      .choose_parking = "Choose your parking lot",
      .lots = {{{}, {.name = "Short term", .areas = "A1 / A4"}, {.name = "Long term", .areas = "A2"}}},
      .parking_start = "Parking begins at",
      .parking_end = "Parking ends at",
      .parking_fee = "Parking fee",
      .parking_time = "Parking time",
      .time_day = "d",
      .time_hour = "h",
      .time_min = "m",
  };

  // An index taken from a C tm needs converting first: tm_mon counts January as 0, so add 1, and
  // tm_wday counts Sunday as 0, which has to become 7.
  t.calendar = {
      .days = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
      .months = {"", "January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                 "November", "December"},
  };
  return t;
}

// The local (Estonian) texts; `id` is set by the caller.
TextTable localTexts() {
  // Starts from an empty table and not from the English one, so a text missing below is empty and
  // does not fall back to English.
  TextTable t;
  t.caption = "Eesti keel";
  t.yes = "Jah";
  t.park_calcu = "Parkimiskalkulaator";
  t.close = "Sulge";
  t.set = "Määra";

  t.settings = {
      .caption = "Seaded",
      .language = "Keelevalik",
      .about = "Äpist",
      .feedback = "Tagasiside",
      .hints = "Juhised",
      .hints_sub = "Kas te soovite näha juhiseid?",
      .text_size = "TEKSTI SUURUS",
      .sample_title = "Title",
      .sample_subtitle = "Subtitle",
      .sample_text = "Drag slider until you can read this comfortably",
  };

  t.time = {
      .minutes_ago = "minutit tagasi",
      .hours_ago = "tundi tagasi",
      .days_ago = "päeva tagasi",
      .days = "päeva",
      .hours = "tundi",
      .minutes = "minutit",
      .seconds = "sekundit",
  };

  t.feedback = {
      .name = "Nimi",
      .email = "E-mail",
      .content = "Sisu",
      .send = "Saada",
      .thanks = "Aitäh teie tagasiside eest!",
  };

  // baggage_within carries its own leading space, so it can be appended straight to a countdown:
  // "20 minutit" becomes "20 minutit jooksul".
  t.flight = {
      .serving = "Teenindavad",
      .boarding = "Eeldatav pardaminek",
      .gate = "Värav",
      .closed = "Suletud",
      .open = "Avatud",
      .baggage = "Pagas",
      .security_line = "Turvakontrolli järjekord",
      .estimated_flighttime = "Plaanitud lennuaeg",
      .estimated_arrivaltime = "Eeldatav kohalik saabumise aeg",
      .estimated_distance = "Eeldatav lennu distants",
      .baggage_line = "Pagasilint",
      .checkin_counter = "Registreerimislauad",
      .boarding_starts = "Pealemineku algus",
      .departs = "Väljub",
      .arrives = "Saabub",
      .destination_weather = "Ilm sihtkohas",
      .currency = "Valuuta",
      .currency_rate = "Umbkaudne kurss",
      .non_shengen = "Non-Schengen reis!",
      .additional_passport = "Vajalik täiendav passikontroll",
      .notifications = "Teavitused",
      .parking = "Parkimine",
      .share = "Jaga",
      .remove = "Eemalda",
      .security_status = {.low = "Lühike", .medium = "Keskmine", .high = "Pikk"},
      .checkin = "Check-in",
      .transport = "Transport",
      .baggage_within = " jooksul",
      .belt = "Pagasilint",
  };

  // The indexes match the English list although the rows wrap differently: "SÖÖGIKOHAD" is entry 4
  // here, as "FOOD & DRINK" is there. Keep the two lists in step.
  t.categories = {
      "",          "MINU LEND", "VÄLJUVAD LENNUD",        "SAABUVAD LENNUD",       "SÖÖGIKOHAD",
      "KAUPLUSED", "TEENUSED",  "LENNUFIRMAD & CHECK-IN", "TRANSPORT & PARKIMINE", "REISIJA INFO",
      "KAARDID",
  };

  t.error = {
      .header = "Internetiühendus",
      .status = "PUUDUB!",
      .subheader = "Sisu info on",
      .time = "vana!",
  };

  t.hintBox = {{
      {},
      {.header = "Teavitused aktiveeritud!",
       .firstRow = "Kui lennustaatus uueneb,",
       .secondRow = "saadame sinu telefoni teavituse."},
      {.header = "Teavitused välja lülitatud!",
       .firstRow = "Sulle ei saadeta rohkem",
       .secondRow = "teavitusi lennuinfo kohta."},
      {.header = "Jagatud!"},
  }};

  t.list = {
      .location = "Asukoht",
      .people_recommend = "inimest soovitab",
      .recommend = "Soovitan",
      .offers = "pakkumist",
      .offer = "pakkumine",
  };

  // The area codes are repeated in englishTexts, so a change to a car park has to be made in both
  // places.
  t.parking_calculator = {
      .choose_parking = "Vali parkla",
      .lots = {{{}, {.name = "Lühiajaline", .areas = "A1 / A4"}, {.name = "Pikaajaline", .areas = "A2"}}},
      .parking_start = "Parkimise algus",
      .parking_end = "Parkimise lõpp",
      .parking_fee = "Parkimise tasu",
      .parking_time = "Parkimise kestus",
      .time_day = "p",
      .time_hour = "h",
      .time_min = "m",
  };

  // The month names are lower case in the local language.
  t.calendar = {
      .days = {"", "Esmaspäev", "Teisipäev", "Kolmapäev", "Neljapäev", "Reede", "Laupäev", "Pühapäev"},
      .months = {"", "jaanuar", "veebruar", "märts", "aprill", "mai", "juuni", "juuli", "august", "september",
                 "oktoober", "november", "detsember"},
  };
  return t;
}

}  // namespace

// The match on "eng" is exact and case-sensitive, so "ENG" or an empty id gets the local texts.
// With "ees" the table keeps " jooksul"; with "fin" it has the local texts and an empty
// baggage_within; with "eng" the field is already empty and clearing it changes nothing.
TextTableRef makeTextTable(const std::string& id) {
  auto t = std::make_shared<TextTable>(isEnglish(id) ? englishTexts() : localTexts());
  // The language functions leave id empty. isEnglish on a table reads this field, so an English
  // table without it would count as local.
  t->id = id;
  // Another id keeps the local texts but not the word after the countdown.
  if (id != "ees") t->flight.baggage_within.clear();
  return t;
}

}  // namespace zt
