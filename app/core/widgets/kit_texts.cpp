/*
 * Looks up a word's texts in a static table, each list ordered like order()'s language codes, and
 * picks the entry at the index of the code given.
 */
#include "kit_texts.h"

#include <QHash>

namespace {

using Word = KitTexts::Word;

// Per word: en, bn, gu, hi, kn, ml, mr, or, pa, ta, te, ur.
const QHash<Word, QStringList>& table()
{
    // Built once, on the first call.
    static const QHash<Word, QStringList> words = {
        {Word::Back,
         {"Back", "ফিরে যান", "પાછા", "वापस", "ಹಿಂದೆ", "തിരികെ", "मागे", "ପଛକୁ", "ਵਾਪਸ", "பின்செல்", "వెనుకకు", "واپس"}},
        {Word::Share,
         {"Share", "শেয়ার করুন", "શેર કરો", "शेयर करें", "ಹಂಚಿಕೊಳ್ಳಿ", "പങ്കിടുക", "शेअर करा", "ସେୟାର କରନ୍ତୁ", "ਸਾਂਝਾ ਕਰੋ",
          "பகிர்", "షేర్ చేయండి", "شیئر کریں"}},
        {Word::Print,
         {"Print", "প্রিন্ট", "પ્રિન્ટ", "प्रिंट", "ಮುದ್ರಿಸಿ", "പ്രിന്റ്", "प्रिंट", "ପ୍ରିଣ୍ଟ", "ਪ੍ਰਿੰਟ", "அச்சிடு", "ప్రింట్", "پرنٹ"}},
        {Word::Portrait,
         {"Portrait", "পোর্ট্রেট", "પોર્ટ્રેટ", "पोर्ट्रेट", "ಪೋರ್ಟ್ರೇಟ್", "പോർട്രെയ്റ്റ്", "पोर्ट्रेट", "ପୋର୍ଟ୍ରେଟ୍", "ਪੋਰਟਰੇਟ",
          "நீளவாக்கு", "పోర్ట్రెయిట్", "عمودی"}},
        {Word::Landscape,
         {"Landscape", "ল্যান্ডস্কেপ", "લેન્ડસ્કેપ", "लैंडस्केप", "ಲ್ಯಾಂಡ್‌ಸ್ಕೇಪ್", "ലാൻഡ്‌സ്കേപ്പ്", "लँडस्केप", "ଲ୍ୟାଣ୍ଡସ୍କେପ୍",
          "ਲੈਂਡਸਕੇਪ", "அகலவாக்கு", "ల్యాండ్‌స్కేప్", "افقی"}},
        {Word::Retry,
         {"Retry", "আবার চেষ্টা করুন", "ફરી પ્રયાસ કરો", "फिर से कोशिश करें", "ಮತ್ತೆ ಪ್ರಯತ್ನಿಸಿ", "വീണ്ടും ശ്രമിക്കുക",
          "पुन्हा प्रयत्न करा", "ପୁଣି ଚେଷ୍ଟା କରନ୍ତୁ", "ਦੁਬਾਰਾ ਕੋਸ਼ਿਸ਼ ਕਰੋ", "மீண்டும் முயல்க", "మళ్లీ ప్రయత్నించండి",
          "دوبارہ کوشش کریں"}},
        {Word::InvalidNumber,
         {"Enter a valid number", "সঠিক সংখ্যা লিখুন", "માન્ય સંખ્યા દાખલ કરો", "मान्य संख्या दर्ज करें",
          "ಮಾನ್ಯ ಸಂಖ್ಯೆ ನಮೂದಿಸಿ", "സാധുവായ സംഖ്യ നൽകുക", "वैध संख्या टाका", "ବୈଧ ସଂଖ୍ୟା ଦିଅନ୍ତୁ", "ਸਹੀ ਨੰਬਰ ਦਰਜ ਕਰੋ",
          "சரியான எண்ணை உள்ளிடவும்", "సరైన సంఖ్యను నమోదు చేయండి", "درست نمبر درج کریں"}},
    };
    return words;
}

const QStringList& order()
{
    // Must keep the column order of every list in the table.
    static const QStringList codes = {"en", "bn", "gu", "hi", "kn", "ml", "mr", "or", "pa", "ta", "te", "ur"};
    return codes;
}

} // namespace

QString KitTexts::text(Word word, const QString& languageCode)
{
    const QStringList& texts = table().value(word);
    // An unknown code gives indexOf −1, which max raises to 0, English. "ta" gives 9.
    const int index = std::max<qsizetype>(0, order().indexOf(languageCode));
    // A list with no entry at that index falls back to its first. A word absent from the table
    // gives an empty list, and so an empty string.
    return texts.value(index, texts.value(0));
}
