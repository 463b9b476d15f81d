// The program's own messages in the twelve languages; see app_localizations_own.h.
#include "app_localizations_own.h"

#include <QStringList>

namespace {

using Key = AppLocalizationsOwn::Key;
constexpr int kLanguages = 12;

// Per key, in the order of the enumeration: en, bn, gu, hi, kn, ml, mr, or, pa, ta, te, ur.
// clang-format off
const QString (&table())[AppLocalizationsOwn::keyCount][kLanguages]
{
    static const QString texts[AppLocalizationsOwn::keyCount][kLanguages] = {
        {   // recordOfAnotherBusiness
            QStringLiteral("This record belongs to another business. Switch to that business to change it."),
            QStringLiteral("এই রেকর্ডটি অন্য একটি ব্যবসার। এটি বদলাতে সেই ব্যবসায় যান।"),
            QStringLiteral("આ રેકોર્ડ બીજા વ્યવસાયનો છે. તેને બદલવા માટે તે વ્યવસાય પર જાઓ."),
            QStringLiteral("यह रिकॉर्ड किसी दूसरे व्यापार का है। इसे बदलने के लिए उस व्यापार पर जाएँ।"),
            QStringLiteral("ಈ ದಾಖಲೆ ಬೇರೆ ವ್ಯವಹಾರಕ್ಕೆ ಸೇರಿದೆ. ಇದನ್ನು ಬದಲಿಸಲು ಆ ವ್ಯವಹಾರಕ್ಕೆ ಹೋಗಿ."),
            QStringLiteral("ഈ റെക്കോർഡ് മറ്റൊരു ബിസിനസിന്റേതാണ്. ഇത് മാറ്റാൻ ആ ബിസിനസിലേക്ക് മാറുക."),
            QStringLiteral("हा रेकॉर्ड दुसऱ्या व्यवसायाचा आहे. तो बदलण्यासाठी त्या व्यवसायावर जा."),
            QStringLiteral("ଏହି ରେକର୍ଡ ଅନ୍ୟ ଏକ ବ୍ୟବସାୟର। ଏହାକୁ ବଦଳାଇବା ପାଇଁ ସେହି ବ୍ୟବସାୟକୁ ଯାଆନ୍ତୁ।"),
            QStringLiteral("ਇਹ ਰਿਕਾਰਡ ਕਿਸੇ ਹੋਰ ਕਾਰੋਬਾਰ ਦਾ ਹੈ। ਇਸਨੂੰ ਬਦਲਣ ਲਈ ਉਸ ਕਾਰੋਬਾਰ 'ਤੇ ਜਾਓ।"),
            QStringLiteral("இந்தப் பதிவு வேறொரு வணிகத்தைச் சேர்ந்தது. இதை மாற்ற அந்த வணிகத்திற்கு மாறவும்."),
            QStringLiteral("ఈ రికార్డు వేరే వ్యాపారానికి చెందినది. దీన్ని మార్చడానికి ఆ వ్యాపారానికి మారండి."),
            QStringLiteral("یہ ریکارڈ کسی دوسرے کاروبار کا ہے۔ اسے بدلنے کے لیے اس کاروبار پر جائیں۔"),
        },
        {   // deleteAccountWhileActingAs
            QStringLiteral("Accounts cannot be deleted while acting as another account. End acting as that account first."),
            QStringLiteral("অন্য অ্যাকাউন্ট হিসেবে কাজ করার সময় অ্যাকাউন্ট মোছা যায় না। আগে সেই অ্যাকাউন্ট হিসেবে কাজ করা শেষ করুন।"),
            QStringLiteral("બીજા ખાતા તરીકે કામ કરતી વખતે ખાતું કાઢી શકાતું નથી. પહેલાં તે ખાતા તરીકે કામ કરવાનું સમાપ્ત કરો."),
            QStringLiteral("किसी दूसरे खाते के रूप में काम करते समय खाता नहीं हटाया जा सकता। पहले उस खाते के रूप में काम करना समाप्त करें।"),
            QStringLiteral("ಬೇರೆ ಖಾತೆಯಾಗಿ ಕಾರ್ಯನಿರ್ವಹಿಸುತ್ತಿರುವಾಗ ಖಾತೆಗಳನ್ನು ಅಳಿಸಲಾಗುವುದಿಲ್ಲ. ಮೊದಲು ಆ ಖಾತೆಯಾಗಿ ಕಾರ್ಯನಿರ್ವಹಿಸುವುದನ್ನು ಮುಗಿಸಿ."),
            QStringLiteral("മറ്റൊരു അക്കൗണ്ടായി പ്രവർത്തിക്കുമ്പോൾ അക്കൗണ്ടുകൾ ഇല്ലാതാക്കാനാവില്ല. ആദ്യം ആ അക്കൗണ്ടായുള്ള പ്രവർത്തനം അവസാനിപ്പിക്കുക."),
            QStringLiteral("दुसऱ्या खात्याच्या रूपात काम करत असताना खाते हटवता येत नाही. आधी त्या खात्याच्या रूपात काम करणे संपवा."),
            QStringLiteral("ଅନ୍ୟ ଖାତା ଭାବେ କାମ କରୁଥିବା ବେଳେ ଖାତା ବିଲୋପ କରାଯାଇପାରିବ ନାହିଁ। ପ୍ରଥମେ ସେହି ଖାତା ଭାବେ କାମ କରିବା ଶେଷ କରନ୍ତୁ।"),
            QStringLiteral("ਕਿਸੇ ਹੋਰ ਖਾਤੇ ਵਜੋਂ ਕੰਮ ਕਰਦੇ ਸਮੇਂ ਖਾਤੇ ਮਿਟਾਏ ਨਹੀਂ ਜਾ ਸਕਦੇ। ਪਹਿਲਾਂ ਉਸ ਖਾਤੇ ਵਜੋਂ ਕੰਮ ਕਰਨਾ ਖਤਮ ਕਰੋ।"),
            QStringLiteral("வேறொரு கணக்காகச் செயல்படும்போது கணக்குகளை நீக்க முடியாது. முதலில் அந்தக் கணக்காகச் செயல்படுவதை முடிக்கவும்."),
            QStringLiteral("వేరే ఖాతాగా పనిచేస్తున్నప్పుడు ఖాతాలను తొలగించలేరు. ముందుగా ఆ ఖాతాగా పనిచేయడం ముగించండి."),
            QStringLiteral("کسی دوسرے اکاؤنٹ کے طور پر کام کرتے ہوئے اکاؤنٹ حذف نہیں کیے جا سکتے۔ پہلے اس اکاؤنٹ کے طور پر کام ختم کریں۔"),
        },
        {   // billAlreadyReturned
            QStringLiteral("Bill %1 has already been returned in full."),
            QStringLiteral("বিল %1 আগেই পুরোপুরি ফেরত দেওয়া হয়েছে।"),
            QStringLiteral("બિલ %1 પહેલેથી જ પૂરેપૂરું પરત થઈ ગયું છે."),
            QStringLiteral("बिल %1 पहले ही पूरा वापस किया जा चुका है।"),
            QStringLiteral("ಬಿಲ್ %1 ಅನ್ನು ಈಗಾಗಲೇ ಪೂರ್ತಿಯಾಗಿ ಹಿಂದಿರುಗಿಸಲಾಗಿದೆ."),
            QStringLiteral("ബിൽ %1 ഇതിനകം മുഴുവനായി തിരിച്ചുനൽകിയിട്ടുണ്ട്."),
            QStringLiteral("बिल %1 आधीच पूर्ण परत केले आहे."),
            QStringLiteral("ବିଲ୍ %1 ପୂର୍ବରୁ ସମ୍ପୂର୍ଣ୍ଣ ଫେରାଇ ଦିଆଯାଇଛି।"),
            QStringLiteral("ਬਿੱਲ %1 ਪਹਿਲਾਂ ਹੀ ਪੂਰਾ ਵਾਪਸ ਕੀਤਾ ਜਾ ਚੁੱਕਾ ਹੈ।"),
            QStringLiteral("பில் %1 ஏற்கனவே முழுமையாகத் திருப்பி அளிக்கப்பட்டது."),
            QStringLiteral("బిల్లు %1 ఇప్పటికే పూర్తిగా తిరిగి ఇవ్వబడింది."),
            QStringLiteral("بل %1 پہلے ہی پورا واپس کیا جا چکا ہے۔"),
        },
        {   // tooManyWrongPins
            QStringLiteral("Too many wrong PINs. Try again in %1 seconds."),
            QStringLiteral("অনেকবার ভুল PIN দেওয়া হয়েছে। %1 সেকেন্ড পরে আবার চেষ্টা করুন।"),
            QStringLiteral("ઘણી વખત ખોટો PIN નાખ્યો. %1 સેકન્ડ પછી ફરી પ્રયાસ કરો."),
            QStringLiteral("बहुत बार गलत PIN डाला गया। %1 सेकंड बाद फिर से कोशिश करें।"),
            QStringLiteral("ಹಲವು ಬಾರಿ ತಪ್ಪು PIN ನಮೂದಿಸಲಾಗಿದೆ. %1 ಸೆಕೆಂಡುಗಳ ನಂತರ ಮತ್ತೆ ಪ್ರಯತ್ನಿಸಿ."),
            QStringLiteral("പലതവണ തെറ്റായ PIN നൽകി. %1 സെക്കൻഡിന് ശേഷം വീണ്ടും ശ്രമിക്കുക."),
            QStringLiteral("खूप वेळा चुकीचा PIN टाकला. %1 सेकंदांनी पुन्हा प्रयत्न करा."),
            QStringLiteral("ଅନେକ ଥର ଭୁଲ PIN ଦିଆଗଲା। %1 ସେକେଣ୍ଡ ପରେ ପୁଣି ଚେଷ୍ଟା କରନ୍ତୁ।"),
            QStringLiteral("ਕਈ ਵਾਰ ਗਲਤ PIN ਪਾਇਆ ਗਿਆ। %1 ਸਕਿੰਟ ਬਾਅਦ ਦੁਬਾਰਾ ਕੋਸ਼ਿਸ਼ ਕਰੋ।"),
            QStringLiteral("பலமுறை தவறான PIN உள்ளிடப்பட்டது. %1 வினாடிகள் கழித்து மீண்டும் முயற்சிக்கவும்."),
            QStringLiteral("చాలాసార్లు తప్పు PIN నమోదు చేశారు. %1 సెకన్ల తర్వాత మళ్లీ ప్రయత్నించండి."),
            QStringLiteral("بہت بار غلط PIN درج کیا گیا۔ %1 سیکنڈ بعد دوبارہ کوشش کریں۔"),
        },
        {   // acceptedNotBooked
            QStringLiteral("Accepted on the server, not yet booked: "),
            QStringLiteral("সার্ভারে গৃহীত, এখনও খাতায় তোলা হয়নি: "),
            QStringLiteral("સર્વર પર સ્વીકારાયું, હજી ચોપડે નોંધાયું નથી: "),
            QStringLiteral("सर्वर पर स्वीकार हो गया, अभी खाते में दर्ज नहीं हुआ: "),
            QStringLiteral("ಸರ್ವರ್‌ನಲ್ಲಿ ಸ್ವೀಕರಿಸಲಾಗಿದೆ, ಇನ್ನೂ ಲೆಕ್ಕಕ್ಕೆ ಸೇರಿಸಿಲ್ಲ: "),
            QStringLiteral("സെർവറിൽ സ്വീകരിച്ചു, ഇതുവരെ കണക്കിൽ ചേർത്തിട്ടില്ല: "),
            QStringLiteral("सर्व्हरवर स्वीकारले, अजून खात्यात नोंदवले नाही: "),
            QStringLiteral("ସର୍ଭରରେ ଗ୍ରହଣ ହୋଇଛି, ଏପର୍ଯ୍ୟନ୍ତ ହିସାବରେ ଲେଖାଯାଇନାହିଁ: "),
            QStringLiteral("ਸਰਵਰ 'ਤੇ ਸਵੀਕਾਰ ਹੋ ਗਿਆ, ਅਜੇ ਖਾਤੇ ਵਿੱਚ ਦਰਜ ਨਹੀਂ ਹੋਇਆ: "),
            QStringLiteral("சர்வரில் ஏற்கப்பட்டது, இன்னும் கணக்கில் பதிவு செய்யப்படவில்லை: "),
            QStringLiteral("సర్వర్‌లో అంగీకరించబడింది, ఇంకా ఖాతాలో నమోదు కాలేదు: "),
            QStringLiteral("سرور پر قبول ہو گیا، ابھی کھاتے میں درج نہیں ہوا: "),
        },
        {   // retrySave
            QStringLiteral("RETRY SAVE"),
            QStringLiteral("আবার সেভ করুন"),
            QStringLiteral("ફરી સેવ કરો"),
            QStringLiteral("फिर से सेव करें"),
            QStringLiteral("ಮತ್ತೆ ಉಳಿಸಿ"),
            QStringLiteral("വീണ്ടും സേവ് ചെയ്യുക"),
            QStringLiteral("पुन्हा सेव्ह करा"),
            QStringLiteral("ପୁଣି ସେଭ୍ କରନ୍ତୁ"),
            QStringLiteral("ਦੁਬਾਰਾ ਸੇਵ ਕਰੋ"),
            QStringLiteral("மீண்டும் சேமி"),
            QStringLiteral("మళ్లీ సేవ్ చేయండి"),
            QStringLiteral("دوبارہ محفوظ کریں"),
        },
    };
    return texts;
}
// clang-format on

int columnOf(const QString& languageCode)
{
    static const QStringList codes = {QStringLiteral("en"), QStringLiteral("bn"), QStringLiteral("gu"),
                                      QStringLiteral("hi"), QStringLiteral("kn"), QStringLiteral("ml"),
                                      QStringLiteral("mr"), QStringLiteral("or"), QStringLiteral("pa"),
                                      QStringLiteral("ta"), QStringLiteral("te"), QStringLiteral("ur")};
    return std::max<qsizetype>(0, codes.indexOf(languageCode));
}

} // namespace

const QString& AppLocalizationsOwn::text(Key key) const
{
    return table()[static_cast<int>(key)][columnOf(_language)];
}

QString AppLocalizationsOwn::billAlreadyReturned(const QString& billNumber) const
{
    return _with(Key::billAlreadyReturned, billNumber);
}

QString AppLocalizationsOwn::tooManyWrongPins(int seconds) const
{
    return _with(Key::tooManyWrongPins, QString::number(seconds));
}

QString AppLocalizationsOwn::_with(Key key, const QString& argument) const
{
    QString result = text(key);
    const qsizetype at = result.indexOf(QLatin1String("%1"));
    return at < 0 ? result : result.replace(at, 2, argument);
}
