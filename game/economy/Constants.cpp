/*
 * Holds the given names drawn for generated opponents, as four fixed lists split by sex and by
 * whether the device language is Turkish. Each list is written as a file-local array of string
 * views and copied into the matching public std::array member of Constants at the end.
 * GameDynamics::GenerateBot draws the sex, checks the device language and hands the matching
 * member to PickName, which picks a random index and copies that name into a std::string. The
 * lists are const and nothing records which names were drawn, so two of the three opponents can
 * get the same name.
 */
#include "game/economy/Constants.h"

namespace okey {
namespace {

// Ordinary given names. The lists for non-Turkish devices mix international and Turkish names, as
// the players of the game do; the _TR lists are Turkish names. Each name appears once per list.
constexpr std::string_view kMale[] = {
    "Ahmet",     "Antonio",  "Andy",       "Alfred",      "Aaron",   "Adam",      "Adrian",   "Aiden",
    "Alan",      "Albert",   "Alex",       "Alexander",   "Ali",     "Allen",     "Alvin",    "Amir",
    "Anders",    "Andre",    "Andrew",     "Angelo",      "Anthony", "Archie",    "Arjun",    "Arthur",
    "Ashton",    "Austin",   "Axel",       "Barry",       "Ben",     "Benjamin",  "Bernard",  "Billy",
    "Blake",     "Bob",      "Brad",       "Bradley",     "Brandon", "Brian",     "Bruce",    "Bruno",
    "Bryan",     "Caleb",    "Calvin",     "Cameron",     "Carl",    "Carlos",    "Carter",   "Charles",
    "Charlie",   "Chris",    "Christian",  "Christopher", "Clark",   "Colin",     "Connor",   "Craig",
    "Daniel",    "Danny",    "Dario",      "David",       "Dean",    "Dennis",    "Derek",    "Diego",
    "Dmitri",    "Dominic",  "Donald",     "Douglas",     "Dylan",   "Eddie",     "Edgar",    "Edward",
    "Edwin",     "Eli",      "Elias",      "Elijah",      "Elliot",  "Emil",      "Emilio",   "Enrique",
    "Enzo",      "Eric",     "Erik",       "Ethan",       "Eugene",  "Evan",      "Fabio",    "Felix",
    "Fernando",  "Filip",    "Finn",       "Francesco",   "Francis", "Frank",     "Franz",    "Fred",
    "Frederick", "Gabriel",  "Gary",       "Gavin",       "George",  "Gerald",    "Gianni",   "Gordon",
    "Graham",    "Grant",    "Greg",       "Gregory",     "Gustav",  "Hamza",     "Hans",     "Harold",
    "Harry",     "Harvey",   "Hassan",     "Hector",      "Henry",   "Hugo",      "Hunter",   "Ian",
    "Igor",      "Isaac",    "Ivan",       "Jack",        "Jacob",   "Jake",      "James",    "Jamie",
    "Jan",       "Jason",    "Javier",     "Jay",         "Jeff",    "Jeremy",    "Jerome",   "Jesse",
    "Jim",       "Joe",      "Joel",       "Johan",       "John",    "Jonas",     "Jonathan", "Jordan",
    "Jorge",     "Jose",     "Joseph",     "Joshua",      "Juan",    "Julian",    "Justin",   "Kai",
    "Karl",      "Keith",    "Kenneth",    "Kevin",       "Kyle",    "Lars",      "Laurent",  "Leo",
    "Leon",      "Leonardo", "Liam",       "Lionel",      "Logan",   "Lorenzo",   "Louis",    "Luca",
    "Lucas",     "Luis",     "Luke",       "Magnus",      "Manuel",  "Marc",      "Marco",    "Marcus",
    "Mario",     "Mark",     "Martin",     "Mason",       "Mateo",   "Matthew",   "Max",      "Maxim",
    "Mehmet",    "Michael",  "Miguel",     "Mike",        "Milan",   "Mohammed",  "Nathan",   "Neil",
    "Nicholas",  "Nick",     "Nico",       "Noah",        "Noel",    "Oliver",    "Omar",     "Oscar",
    "Otto",      "Owen",     "Pablo",      "Patrick",     "Paul",    "Pedro",     "Peter",    "Philip",
    "Pierre",    "Rafael",   "Ralph",      "Ravi",        "Ray",     "Raymond",   "Ricardo",  "Richard",
    "Rick",      "Robert",   "Roberto",    "Robin",       "Roger",   "Roland",    "Ronald",   "Ross",
    "Ruben",     "Ryan",     "Sam",        "Samuel",      "Sean",    "Sebastian", "Sergio",   "Simon",
    "Stefan",    "Stephen",  "Steve",      "Sven",        "Thomas",  "Tim",       "Timothy",  "Tobias",
    "Todd",      "Tom",      "Tony",       "Travis",      "Trevor",  "Tyler",     "Victor",   "Vincent",
    "Viktor",    "Walter",   "Wayne",      "William",     "Xavier",  "Yusuf",     "Zachary",  "Emre",
    "Burak",     "Kerem",    "Mert",       "Oğuz",        "Selim",   "Tarık",     "Umut",     "Kaan",
    "Deniz",     "Arda",     "Barış",      "Cem",         "Efe",     "Hakan",     "Levent",   "Onur",
    "Serkan",    "Tolga",    "Volkan",     "Yiğit",       "Alper",   "Berk",      "Caner",    "Mustafa",
    "Hasan",     "Can",      "Murat",      "Emir",        "Ömer",    "Kemal",     "Oktay",    "Cengiz",
    "Ahmed",     "Alberto",  "Alessandro", "Andrei",      "Arnold",  "Benedict",  "Boris",    "Carlo",
    "Cedric",    "Cristian", "Damian",     "Dante",       "Dieter",  "Elliott",
};

// The sex cannot be recovered from a name: Deniz stands here and in kMale, and again in both
// Turkish lists, so code that needs the sex must read BotSex, which is drawn before the name. Keep
// the comma between entries. C++ joins adjacent string literals, so "Anna" "Ayşe" without one
// would become the single name AnnaAyşe; the list would then have 302 entries and no longer
// convert to the 303-entry member. The comma after the last name adds no entry.
constexpr std::string_view kFemale[] = {
    "Anna",      "Ayşe",      "April",      "Aadya",      "Abigail",   "Ada",       "Adele",     "Agnes",
    "Aisha",     "Alice",     "Alicia",     "Alina",      "Alexandra", "Amanda",    "Amelia",    "Amy",
    "Andrea",    "Angela",    "Anita",      "Ann",        "Annie",     "Ariana",    "Audrey",    "Aurora",
    "Ava",       "Barbara",   "Beatrice",   "Bella",      "Bianca",    "Brenda",    "Bridget",   "Brooke",
    "Camila",    "Carla",     "Carmen",     "Caroline",   "Catherine", "Cecilia",   "Charlotte", "Chiara",
    "Chloe",     "Christina", "Claire",     "Clara",      "Claudia",   "Daisy",     "Dana",      "Daniela",
    "Diana",     "Donna",     "Dora",       "Eleanor",    "Elena",     "Eliza",     "Elizabeth", "Ella",
    "Ellen",     "Elsa",      "Emily",      "Emma",       "Erica",     "Erin",      "Eva",       "Evelyn",
    "Fatima",    "Fiona",     "Flora",      "Frances",    "Freya",     "Gabriela",  "Gemma",     "Georgia",
    "Gina",      "Grace",     "Greta",      "Hana",       "Hannah",    "Harper",    "Hazel",     "Heidi",
    "Helen",     "Holly",     "Ida",        "Ingrid",     "Irene",     "Iris",      "Isabel",    "Isabella",
    "Ivy",       "Jade",      "Jane",       "Janet",      "Jasmine",   "Jennifer",  "Jessica",   "Joanna",
    "Josephine", "Julia",     "Julie",      "Karen",      "Kate",      "Katherine", "Katie",     "Kelly",
    "Kim",       "Kylie",     "Laura",      "Lauren",     "Layla",     "Leah",      "Lena",      "Lily",
    "Linda",     "Lisa",      "Lola",       "Lucia",      "Lucy",      "Luna",      "Lydia",     "Madeline",
    "Maria",     "Marie",     "Marina",     "Martha",     "Mary",      "Maya",      "Megan",     "Melissa",
    "Mia",       "Michelle",  "Mila",       "Molly",      "Monica",    "Nadia",     "Naomi",     "Natalie",
    "Nina",      "Nora",      "Olga",       "Olivia",     "Paige",     "Pamela",    "Patricia",  "Paula",
    "Penelope",  "Priya",     "Rachel",     "Rebecca",    "Rita",      "Rosa",      "Rose",      "Ruby",
    "Ruth",      "Sabrina",   "Sandra",     "Sara",       "Sarah",     "Scarlett",  "Selena",    "Sienna",
    "Sofia",     "Sophie",    "Stella",     "Susan",      "Sylvia",    "Tanya",     "Teresa",    "Tina",
    "Valentina", "Vanessa",   "Vera",       "Victoria",   "Violet",    "Wendy",     "Yasmin",    "Yvonne",
    "Zara",      "Zoe",       "Zeynep",     "Elif",       "Defne",     "Ece",       "Melis",     "Selin",
    "Derya",     "Ebru",      "Gizem",      "Esra",       "Fatma",     "Emine",     "Merve",     "Aylin",
    "Ceren",     "Deniz",     "Nazlı",      "Alba",       "Alessia",   "Alexis",    "Allison",   "Alma",
    "Amber",     "Amelie",    "Anastasia",  "Andrina",    "Angelina",  "Antonia",   "Ashley",    "Astrid",
    "Autumn",    "Beth",      "Betty",      "Bonnie",     "Carol",     "Carolina",  "Cassandra", "Celine",
    "Charlene",  "Cindy",     "Colette",    "Cora",       "Crystal",   "Daphne",    "Deborah",   "Delia",
    "Denise",    "Diane",     "Edith",      "Elise",      "Eloise",    "Emilia",    "Esther",    "Eugenia",
    "Faith",     "Felicity",  "Florence",   "Gloria",     "Hailey",    "Harriet",   "Heather",   "Helena",
    "Imogen",    "Isla",      "Jacqueline", "Jenna",      "Jill",      "Joan",      "Joy",       "Judith",
    "Juliet",    "June",      "Kathleen",   "Kayla",      "Lara",      "Leila",     "Lilian",    "Lorena",
    "Louise",    "Lucille",   "Mabel",      "Mackenzie",  "Madison",   "Magdalena", "Margaret",  "Margot",
    "Marta",     "Matilda",   "Maxine",     "Melanie",    "Miranda",   "Miriam",    "Nancy",     "Natasha",
    "Nicole",    "Noemi",     "Norah",      "Ophelia",    "Phoebe",    "Rosalind",  "Roxanne",   "Sabine",
    "Samantha",  "Serena",    "Sharon",     "Silvia",     "Simone",    "Sonia",     "Tamara",    "Tessa",
    "Thea",      "Ursula",    "Valerie",    "Veronica",   "Viola",     "Vivian",    "Yolanda",   "Zelda",
    "Adriana",   "Agatha",    "Alison",     "Bernadette", "Camille",   "Dolores",   "Elaine",
};

// The size of a view counts bytes, not letters. In UTF-8, İbrahim has 7 letters but a size of 8,
// because İ takes two bytes, and Şükrü has 5 letters but also a size of 8. Code that cuts, pads or
// changes the case of a name one char at a time would therefore split letters. Turkish also treats
// dotted İ/i and dotless I/ı as different letters, so the spelling must be kept exactly. An editor
// that saves this file in an encoding without these letters would damage the names on screen.
constexpr std::string_view kMaleTr[] = {
    "Can",      "Murat",    "Kamil",  "Dursun", "Ahmet",  "Mehmet", "Mustafa", "Ali",    "Hüseyin",
    "Hasan",    "İbrahim",  "İsmail", "Osman",  "Yusuf",  "Ömer",   "Ramazan", "Halil",  "Süleyman",
    "Abdullah", "Mahmut",   "Recep",  "Salih",  "Fatih",  "Kadir",  "Emre",    "Hakan",  "Adem",
    "Kemal",    "Yasin",    "Bayram", "Burak",  "Cengiz", "Orhan",  "Serkan",  "Sinan",  "Erkan",
    "Volkan",   "Uğur",     "Tolga",  "Kerem",  "Mert",   "Onur",   "Barış",   "Cem",    "Deniz",
    "Emir",     "Efe",      "Eren",   "Furkan", "Gökhan", "Hamza",  "Harun",   "İlker",  "Kaan",
    "Levent",   "Metin",    "Necati", "Oğuz",   "Okan",   "Ozan",   "Özgür",   "Polat",  "Rıza",
    "Sami",     "Selim",    "Serdar", "Sercan", "Taner",  "Tarık",  "Tayfun",  "Tuncay", "Turgut",
    "Umut",     "Ünal",     "Vedat",  "Yavuz",  "Yiğit",  "Yunus",  "Zafer",   "Arda",   "Alper",
    "Batuhan",  "Berk",     "Caner",  "Cihan",  "Doğan",  "Ege",    "Enes",    "Erdem",  "Ercan",
    "Erhan",    "Ertuğrul", "Fikret", "Güven",  "Hayri",  "İlhan",  "Kazım",   "Koray",  "Lütfü",
    "Nazım",    "Nihat",    "Oktay",  "Orkun",  "Rüstem", "Şahin",  "Şükrü",   "Tamer",  "Tekin",
    "Timur",    "Tuna",     "Ufuk",   "Yakup",  "Yalçın", "Yılmaz", "Zeki",    "Bülent", "Cavit",
    "Coşkun",   "Ferhat",   "Gürkan", "Hikmet", "Kenan",  "Mesut",  "Nevzat",  "Selçuk",
};

// The sex is drawn first, with two equally likely outcomes, and then the entry, so a name's chance
// depends on the length of its list. On a Turkish device a name found only here has a chance of
// 1/2 x 1/100 = 1/200 per opponent, and one found only in kMaleTr 1/2 x 1/125 = 1/250. Deniz,
// which is in both, comes to 1/200 + 1/250 = 9/1000. Entering a name twice would double its share
// of the list, and the compiler does not notice that as long as the count still matches.
constexpr std::string_view kFemaleTr[] = {
    "Ahu",    "Arzu",    "Aslı",   "Ayşe",   "Fatma",    "Emine",  "Hatice",  "Zeynep", "Elif",  "Meryem",
    "Şerife", "Zehra",   "Sultan", "Hanife", "Merve",    "Özlem",  "Esra",    "Büşra",  "Derya", "Ebru",
    "Gül",    "Hülya",   "Kübra",  "Leyla",  "Melek",    "Nur",    "Pınar",   "Seda",   "Sevgi", "Songül",
    "Tuğba",  "Yasemin", "Yeliz",  "Zerrin", "Ayla",     "Aylin",  "Banu",    "Burcu",  "Canan", "Ceren",
    "Defne",  "Deniz",   "Dilek",  "Ece",    "Eda",      "Emel",   "Esin",    "Feride", "Filiz", "Gamze",
    "Gizem",  "Gökçe",   "Gülay",  "Gülsüm", "Hande",    "Havva",  "İpek",    "İrem",   "Kader", "Kevser",
    "Lale",   "Meltem",  "Melis",  "Nazlı",  "Neslihan", "Nesrin", "Nilay",   "Nihan",  "Oya",   "Öznur",
    "Rabia",  "Reyhan",  "Sevda",  "Sevim",  "Sibel",    "Simge",  "Şule",    "Tülay",  "Ülkü",  "Yağmur",
    "Yıldız", "Zübeyde", "Belgin", "Beril",  "Cansu",    "Damla",  "Dilara",  "Duygu",  "Ela",   "Elçin",
    "Esma",   "Figen",   "Gonca",  "Hilal",  "Işıl",     "Nermin", "Perihan", "Selin",  "Serap", "Tuba",
};

}  // namespace

// std::to_array fixes each list's length from its initializer, so a missing or extra name is a
// compile error against the declared size.
const std::array<std::string_view, 302> Constants::BOT_NAMES_MALE = std::to_array(kMale);
// The length is part of the member's type and PickName receives it as N, so the draw follows the
// list with no separate count to maintain. Here N is 303: Range(0, 303) excludes its upper bound,
// so the indices run from 0 (Anna) to 302 (Elaine), and the last name can be drawn like the
// others.
const std::array<std::string_view, 303> Constants::BOT_NAMES_FEMALE = std::to_array(kFemale);
// Both std::to_array and the source lists are constexpr, so these members are
// constant-initialised, before any dynamic initialiser runs. A static object in another file can
// therefore read them while it is being constructed. The arrays hold views, not characters; the
// characters belong to string literals, which last as long as the program, so a view copied out of
// an array stays valid.
const std::array<std::string_view, 125> Constants::BOT_NAMES_MALE_TR = std::to_array(kMaleTr);
// Changing the number of names means changing three places together: the list above, the size in
// this definition and the size in the class. One more Turkish female name makes both sizes 101.
// Replacing or reordering names needs no new size, but it changes which name a given random index
// yields: index 0 is Ahu and index 99 is Tuba.
const std::array<std::string_view, 100> Constants::BOT_NAMES_FEMALE_TR = std::to_array(kFemaleTr);

}  // namespace okey
