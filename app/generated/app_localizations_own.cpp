// The program's own messages in the twelve languages; see app_localizations_own.h.
#include "app_localizations_own.h"

#include <QStringList>

namespace {

using Key = AppLocalizationsOwn::Key;
// Number of columns in each row of the table, one per language. It must match both the twelve
// codes listed in columnOf and the number of strings in every row. A row with more strings than
// this fails to compile. A row with fewer still compiles, and its missing trailing cells become
// empty QStrings, so that language would show blank text for that key.
constexpr int kLanguages = 12;

// Per key, in the order of the enumeration: en, bn, gu, hi, kn, ml, mr, or, pa, ta, te, ur.
// clang-format off
const QString (&table())[AppLocalizationsOwn::keyCount][kLanguages]
{
    // Built once, on the first call to table(), and kept for the rest of the run. C++ guarantees
    // that this one-time initialization runs only once even when the first calls come from several
    // threads. Rows are indexed by the numeric value of Key, so they must appear in the same order
    // as the enumeration; the comment on each row names its key. If AppLocalizationsOwn::keyCount
    // is larger than the number of rows listed, the extra rows are all empty strings; if it is
    // smaller, the initializer does not compile. Placeholders such as %1 may appear in a different
    // order in each language.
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
        {   // unconfirmedAcceptance
            QStringLiteral("Sent to the server, but no answer came back, so it is not yet known whether the server accepted this bill. CHECK AGAIN asks the server; the pending list and the next start ask it too. If the bill was accepted it is booked then, once; if not, it can be accepted again."),
            QStringLiteral("সার্ভারে পাঠানো হয়েছে, কিন্তু কোনো উত্তর আসেনি, তাই এখনও জানা নেই সার্ভার এই বিলটি গ্রহণ করেছে কি না। \"আবার দেখুন\" সার্ভারকে জিজ্ঞেস করে; বাকি বিলের তালিকা এবং পরের বার চালু হলেও জিজ্ঞেস করা হয়। বিলটি গৃহীত হয়ে থাকলে তখন একবার খাতায় তোলা হবে; না হলে আবার গ্রহণ করা যাবে।"),
            QStringLiteral("સર્વરને મોકલ્યું, પણ કોઈ જવાબ આવ્યો નથી, તેથી હજી ખબર નથી કે સર્વરે આ બિલ સ્વીકાર્યું કે નહીં. \"ફરી તપાસો\" સર્વરને પૂછે છે; બાકી બિલની યાદી અને આગલી શરૂઆત પણ પૂછે છે. જો બિલ સ્વીકારાયું હશે તો ત્યારે એક વાર નોંધાશે; નહીં તો તેને ફરી સ્વીકારી શકાશે."),
            QStringLiteral("सर्वर को भेजा गया, पर कोई जवाब नहीं आया, इसलिए अभी पता नहीं कि सर्वर ने यह बिल स्वीकार किया या नहीं। \"फिर से जाँचें\" सर्वर से पूछता है; बाकी बिलों की सूची और अगली शुरुआत भी पूछती हैं। अगर बिल स्वीकार हुआ था तो तब एक बार दर्ज होगा; नहीं तो इसे फिर से स्वीकार किया जा सकता है।"),
            QStringLiteral("ಸರ್ವರ್‌ಗೆ ಕಳುಹಿಸಲಾಗಿದೆ, ಆದರೆ ಉತ್ತರ ಬಂದಿಲ್ಲ, ಆದ್ದರಿಂದ ಸರ್ವರ್ ಈ ಬಿಲ್ ಸ್ವೀಕರಿಸಿದೆಯೇ ಎಂದು ಇನ್ನೂ ತಿಳಿದಿಲ್ಲ. \"ಮತ್ತೆ ಪರಿಶೀಲಿಸಿ\" ಸರ್ವರ್ ಅನ್ನು ಕೇಳುತ್ತದೆ; ಬಾಕಿ ಬಿಲ್‌ಗಳ ಪಟ್ಟಿ ಮತ್ತು ಮುಂದಿನ ಆರಂಭವೂ ಕೇಳುತ್ತವೆ. ಬಿಲ್ ಸ್ವೀಕರಿಸಲ್ಪಟ್ಟಿದ್ದರೆ ಆಗ ಒಮ್ಮೆ ಲೆಕ್ಕಕ್ಕೆ ಸೇರುತ್ತದೆ; ಇಲ್ಲದಿದ್ದರೆ ಮತ್ತೆ ಸ್ವೀಕರಿಸಬಹುದು."),
            QStringLiteral("സെർവറിലേക്ക് അയച്ചു, പക്ഷേ മറുപടി വന്നില്ല, അതിനാൽ സെർവർ ഈ ബിൽ സ്വീകരിച്ചോ എന്ന് ഇതുവരെ അറിയില്ല. \"വീണ്ടും പരിശോധിക്കുക\" സെർവറിനോട് ചോദിക്കുന്നു; ബാക്കിയുള്ള ബില്ലുകളുടെ പട്ടികയും അടുത്ത തുടക്കവും ചോദിക്കും. ബിൽ സ്വീകരിച്ചിരുന്നെങ്കിൽ അപ്പോൾ ഒരിക്കൽ കണക്കിൽ ചേർക്കും; ഇല്ലെങ്കിൽ വീണ്ടും സ്വീകരിക്കാം."),
            QStringLiteral("सर्व्हरला पाठवले, पण उत्तर आले नाही, त्यामुळे सर्व्हरने हे बिल स्वीकारले की नाही हे अजून माहीत नाही. \"पुन्हा तपासा\" सर्व्हरला विचारते; प्रलंबित बिलांची यादी आणि पुढची सुरुवातही विचारतात. बिल स्वीकारले गेले असल्यास तेव्हा एकदा नोंदवले जाईल; नसल्यास ते पुन्हा स्वीकारता येईल."),
            QStringLiteral("ସର୍ଭରକୁ ପଠାଗଲା, କିନ୍ତୁ କୌଣସି ଉତ୍ତର ଆସିଲା ନାହିଁ, ତେଣୁ ସର୍ଭର ଏହି ବିଲ୍ ଗ୍ରହଣ କଲା କି ନାହିଁ ଏପର୍ଯ୍ୟନ୍ତ ଜଣା ନାହିଁ। \"ପୁଣି ଯାଞ୍ଚ କରନ୍ତୁ\" ସର୍ଭରକୁ ପଚାରେ; ବାକି ବିଲ୍‌ର ତାଲିକା ଏବଂ ପରବର୍ତ୍ତୀ ଆରମ୍ଭ ମଧ୍ୟ ପଚାରେ। ବିଲ୍ ଗ୍ରହଣ ହୋଇଥିଲେ ସେତେବେଳେ ଥରେ ହିସାବରେ ଲେଖାଯିବ; ନହେଲେ ପୁଣି ଗ୍ରହଣ କରାଯାଇପାରିବ।"),
            QStringLiteral("ਸਰਵਰ ਨੂੰ ਭੇਜਿਆ ਗਿਆ, ਪਰ ਕੋਈ ਜਵਾਬ ਨਹੀਂ ਆਇਆ, ਇਸ ਲਈ ਅਜੇ ਪਤਾ ਨਹੀਂ ਕਿ ਸਰਵਰ ਨੇ ਇਹ ਬਿੱਲ ਸਵੀਕਾਰ ਕੀਤਾ ਜਾਂ ਨਹੀਂ। \"ਦੁਬਾਰਾ ਜਾਂਚੋ\" ਸਰਵਰ ਤੋਂ ਪੁੱਛਦਾ ਹੈ; ਬਾਕੀ ਬਿੱਲਾਂ ਦੀ ਸੂਚੀ ਅਤੇ ਅਗਲੀ ਸ਼ੁਰੂਆਤ ਵੀ ਪੁੱਛਦੀਆਂ ਹਨ। ਜੇ ਬਿੱਲ ਸਵੀਕਾਰ ਹੋਇਆ ਸੀ ਤਾਂ ਉਦੋਂ ਇੱਕ ਵਾਰ ਦਰਜ ਹੋਵੇਗਾ; ਨਹੀਂ ਤਾਂ ਇਸਨੂੰ ਦੁਬਾਰਾ ਸਵੀਕਾਰ ਕੀਤਾ ਜਾ ਸਕਦਾ ਹੈ।"),
            QStringLiteral("சர்வருக்கு அனுப்பப்பட்டது, ஆனால் பதில் வரவில்லை, எனவே சர்வர் இந்த பில்லை ஏற்றதா என்று இன்னும் தெரியவில்லை. \"மீண்டும் சரிபார்\" சர்வரிடம் கேட்கும்; நிலுவை பில்களின் பட்டியலும் அடுத்த தொடக்கமும் கேட்கும். பில் ஏற்கப்பட்டிருந்தால் அப்போது ஒருமுறை பதிவு செய்யப்படும்; இல்லையெனில் மீண்டும் ஏற்கலாம்."),
            QStringLiteral("సర్వర్‌కు పంపబడింది, కానీ సమాధానం రాలేదు, కాబట్టి సర్వర్ ఈ బిల్లును అంగీకరించిందో లేదో ఇంకా తెలియదు. \"మళ్లీ తనిఖీ చేయండి\" సర్వర్‌ను అడుగుతుంది; పెండింగ్ బిల్లుల జాబితా మరియు తదుపరి ప్రారంభం కూడా అడుగుతాయి. బిల్లు అంగీకరించబడి ఉంటే అప్పుడు ఒకసారి నమోదు అవుతుంది; లేకపోతే మళ్లీ అంగీకరించవచ్చు."),
            QStringLiteral("سرور کو بھیجا گیا، مگر کوئی جواب نہیں آیا، اس لیے ابھی معلوم نہیں کہ سرور نے یہ بل قبول کیا یا نہیں۔ \"دوبارہ جانچیں\" سرور سے پوچھتا ہے؛ زیرِ التوا بلوں کی فہرست اور اگلی شروعات بھی پوچھتی ہیں۔ اگر بل قبول ہو گیا تھا تو تب ایک بار درج ہو گا؛ ورنہ اسے دوبارہ قبول کیا جا سکتا ہے۔"),
        },
        {   // checkAgain
            QStringLiteral("CHECK AGAIN"),
            QStringLiteral("আবার দেখুন"),
            QStringLiteral("ફરી તપાસો"),
            QStringLiteral("फिर से जाँचें"),
            QStringLiteral("ಮತ್ತೆ ಪರಿಶೀಲಿಸಿ"),
            QStringLiteral("വീണ്ടും പരിശോധിക്കുക"),
            QStringLiteral("पुन्हा तपासा"),
            QStringLiteral("ପୁଣି ଯାଞ୍ଚ କରନ୍ତୁ"),
            QStringLiteral("ਦੁਬਾਰਾ ਜਾਂਚੋ"),
            QStringLiteral("மீண்டும் சரிபார்"),
            QStringLiteral("మళ్లీ తనిఖీ చేయండి"),
            QStringLiteral("دوبارہ جانچیں"),
        },
        {   // returnAboveRemaining
            QStringLiteral("%1: only %2 can still be returned on bill %3."),
            QStringLiteral("%1: বিল %3-এ আর মাত্র %2 ফেরত দেওয়া যায়।"),
            QStringLiteral("%1: બિલ %3 પર હવે ફક્ત %2 જ પરત કરી શકાય છે."),
            QStringLiteral("%1: बिल %3 पर अब केवल %2 ही वापस किया जा सकता है।"),
            QStringLiteral("%1: ಬಿಲ್ %3 ರಲ್ಲಿ ಇನ್ನು %2 ಮಾತ್ರ ಹಿಂದಿರುಗಿಸಬಹುದು."),
            QStringLiteral("%1: ബിൽ %3-ൽ ഇനി %2 മാത്രമേ തിരിച്ചുനൽകാനാകൂ."),
            QStringLiteral("%1: बिल %3 वर आता फक्त %2 परत करता येते."),
            QStringLiteral("%1: ବିଲ୍ %3ରେ ଆଉ କେବଳ %2 ଫେରାଇ ହେବ।"),
            QStringLiteral("%1: ਬਿੱਲ %3 'ਤੇ ਹੁਣ ਸਿਰਫ਼ %2 ਹੀ ਵਾਪਸ ਕੀਤਾ ਜਾ ਸਕਦਾ ਹੈ।"),
            QStringLiteral("%1: பில் %3-இல் இன்னும் %2 மட்டுமே திருப்பி அளிக்க முடியும்."),
            QStringLiteral("%1: బిల్లు %3 లో ఇంకా %2 మాత్రమే తిరిగి ఇవ్వవచ్చు."),
            QStringLiteral("%1: بل %3 پر اب صرف %2 واپس کیا جا سکتا ہے۔"),
        },
        {   // billHasReturn
            QStringLiteral("Return %1 stands against bill %2. Delete the return first."),
            QStringLiteral("বিল %2-এর বিপরীতে রিটার্ন %1 রয়েছে। আগে রিটার্নটি মুছুন।"),
            QStringLiteral("બિલ %2 સામે રિટર્ન %1 નોંધાયેલું છે. પહેલાં રિટર્ન કાઢી નાખો."),
            QStringLiteral("बिल %2 पर रिटर्न %1 दर्ज है। पहले रिटर्न हटाएँ।"),
            QStringLiteral("ಬಿಲ್ %2 ಕ್ಕೆ ರಿಟರ್ನ್ %1 ದಾಖಲಾಗಿದೆ. ಮೊದಲು ರಿಟರ್ನ್ ಅಳಿಸಿ."),
            QStringLiteral("ബിൽ %2-ന് എതിരെ റിട്ടേൺ %1 നിലവിലുണ്ട്. ആദ്യം റിട്ടേൺ ഇല്ലാതാക്കുക."),
            QStringLiteral("बिल %2 वर रिटर्न %1 नोंदवलेले आहे. आधी रिटर्न हटवा."),
            QStringLiteral("ବିଲ୍ %2 ବିରୁଦ୍ଧରେ ରିଟର୍ନ %1 ଅଛି। ପ୍ରଥମେ ରିଟର୍ନ ବିଲୋପ କରନ୍ତୁ।"),
            QStringLiteral("ਬਿੱਲ %2 'ਤੇ ਰਿਟਰਨ %1 ਦਰਜ ਹੈ। ਪਹਿਲਾਂ ਰਿਟਰਨ ਮਿਟਾਓ।"),
            QStringLiteral("பில் %2-க்கு எதிராக ரிட்டர்ன் %1 உள்ளது. முதலில் ரிட்டர்னை நீக்கவும்."),
            QStringLiteral("బిల్లు %2 పై రిటర్న్ %1 నమోదై ఉంది. ముందుగా రిటర్న్‌ను తొలగించండి."),
            QStringLiteral("بل %2 پر ریٹرن %1 درج ہے۔ پہلے ریٹرن حذف کریں۔"),
        },
        {   // returnToOtherParty
            QStringLiteral("A return against bill %1 is made to that bill's party."),
            QStringLiteral("বিল %1-এর রিটার্ন সেই বিলের পার্টির নামেই করতে হয়।"),
            QStringLiteral("બિલ %1 સામેનું રિટર્ન એ જ બિલની પાર્ટીના નામે થાય છે."),
            QStringLiteral("बिल %1 का रिटर्न उसी बिल की पार्टी के नाम होता है।"),
            QStringLiteral("ಬಿಲ್ %1 ರ ರಿಟರ್ನ್ ಅದೇ ಬಿಲ್‌ನ ಪಾರ್ಟಿಯ ಹೆಸರಿನಲ್ಲಿ ಇರಬೇಕು."),
            QStringLiteral("ബിൽ %1-ന്റെ റിട്ടേൺ അതേ ബില്ലിലെ പാർട്ടിയുടെ പേരിലാണ് ചെയ്യേണ്ടത്."),
            QStringLiteral("बिल %1 चे रिटर्न त्याच बिलाच्या पार्टीच्या नावाने होते."),
            QStringLiteral("ବିଲ୍ %1ର ରିଟର୍ନ ସେହି ବିଲ୍‌ର ପାର୍ଟି ନାମରେ ହୁଏ।"),
            QStringLiteral("ਬਿੱਲ %1 ਦੀ ਰਿਟਰਨ ਉਸੇ ਬਿੱਲ ਦੀ ਪਾਰਟੀ ਦੇ ਨਾਂ 'ਤੇ ਹੁੰਦੀ ਹੈ।"),
            QStringLiteral("பில் %1-க்கான ரிட்டர்ன் அதே பில்லின் தரப்பினருக்கே செய்யப்படும்."),
            QStringLiteral("బిల్లు %1 పై రిటర్న్ అదే బిల్లు పార్టీ పేరుపైనే చేయాలి."),
            QStringLiteral("بل %1 کا ریٹرن اسی بل کی پارٹی کے نام ہوتا ہے۔"),
        },
        {   // dueDateBeyondYear9999
            QStringLiteral("The due date would fall after the year 9999. Shorten the party's credit period."),
            QStringLiteral("বকেয়া তারিখ 9999 সালের পরে পড়বে। পার্টির ক্রেডিটের সময়সীমা কমান।"),
            QStringLiteral("ચુકવણીની તારીખ વર્ષ 9999 પછી આવશે. પાર્ટીનો ક્રેડિટ સમયગાળો ઓછો કરો."),
            QStringLiteral("देय तिथि वर्ष 9999 के बाद पड़ेगी। पार्टी की क्रेडिट अवधि कम करें।"),
            QStringLiteral("ಬಾಕಿ ದಿನಾಂಕವು 9999ನೇ ವರ್ಷದ ನಂತರ ಬರುತ್ತದೆ. ಪಾರ್ಟಿಯ ಕ್ರೆಡಿಟ್ ಅವಧಿಯನ್ನು ಕಡಿಮೆ ಮಾಡಿ."),
            QStringLiteral("അടയ്ക്കേണ്ട തീയതി 9999-ാം വർഷത്തിന് ശേഷമാകും. പാർട്ടിയുടെ ക്രെഡിറ്റ് കാലാവധി കുറയ്ക്കുക."),
            QStringLiteral("देय तारीख वर्ष 9999 नंतर येईल. पार्टीचा क्रेडिट कालावधी कमी करा."),
            QStringLiteral("ଦେୟ ତାରିଖ ବର୍ଷ 9999 ପରେ ପଡ଼ିବ। ପାର୍ଟିର କ୍ରେଡିଟ୍ ଅବଧି କମାନ୍ତୁ।"),
            QStringLiteral("ਬਕਾਇਆ ਮਿਤੀ ਸਾਲ 9999 ਤੋਂ ਬਾਅਦ ਆਵੇਗੀ। ਪਾਰਟੀ ਦੀ ਕ੍ਰੈਡਿਟ ਮਿਆਦ ਘਟਾਓ।"),
            QStringLiteral("செலுத்த வேண்டிய தேதி 9999 ஆம் ஆண்டுக்குப் பிறகு வரும். பார்ட்டியின் கடன் காலத்தைக் குறைக்கவும்."),
            QStringLiteral("చెల్లింపు గడువు తేదీ 9999వ సంవత్సరం తర్వాత వస్తుంది. పార్టీ క్రెడిట్ వ్యవధిని తగ్గించండి."),
            QStringLiteral("واجب الادا تاریخ سال 9999 کے بعد آئے گی۔ پارٹی کی کریڈٹ مدت کم کریں۔"),
        },
        {   // leaveBillTitle
            QStringLiteral("Leave this bill?"),
            QStringLiteral("এই বিল ছেড়ে যাবেন?"),
            QStringLiteral("આ બિલ છોડી દેશો?"),
            QStringLiteral("यह बिल छोड़ें?"),
            QStringLiteral("ಈ ಬಿಲ್ ಬಿಟ್ಟು ಹೋಗುವುದೇ?"),
            QStringLiteral("ഈ ബിൽ വിട്ടുപോകണോ?"),
            QStringLiteral("हे बिल सोडायचे?"),
            QStringLiteral("ଏହି ବିଲ୍ ଛାଡ଼ିବେ କି?"),
            QStringLiteral("ਕੀ ਇਹ ਬਿੱਲ ਛੱਡਣਾ ਹੈ?"),
            QStringLiteral("இந்த பில்லை விட்டு வெளியேறவா?"),
            QStringLiteral("ఈ బిల్లును వదిలి వెళ్లాలా?"),
            QStringLiteral("کیا یہ بل چھوڑ دیں؟"),
        },
        {   // leaveBillMessage
            QStringLiteral("The lines of this bill are not saved. If you leave now, they are lost."),
            QStringLiteral("এই বিলের লাইনগুলি সংরক্ষিত হয়নি। এখন ছেড়ে গেলে সেগুলি হারিয়ে যাবে।"),
            QStringLiteral("આ બિલની લાઇનો સાચવવામાં આવી નથી. હમણાં છોડશો તો તે ખોવાઈ જશે."),
            QStringLiteral("इस बिल की पंक्तियाँ सहेजी नहीं गई हैं। अभी छोड़ने पर वे खो जाएँगी।"),
            QStringLiteral("ಈ ಬಿಲ್‌ನ ಸಾಲುಗಳನ್ನು ಉಳಿಸಲಾಗಿಲ್ಲ. ಈಗ ಬಿಟ್ಟು ಹೋದರೆ ಅವು ಕಳೆದುಹೋಗುತ್ತವೆ."),
            QStringLiteral("ഈ ബില്ലിലെ വരികൾ സേവ് ചെയ്തിട്ടില്ല. ഇപ്പോൾ വിട്ടുപോയാൽ അവ നഷ്ടപ്പെടും."),
            QStringLiteral("या बिलाच्या ओळी जतन केलेल्या नाहीत. आता सोडल्यास त्या हरवतील."),
            QStringLiteral("ଏହି ବିଲ୍‌ର ଧାଡ଼ିଗୁଡ଼ିକ ସଞ୍ଚୟ ହୋଇନାହିଁ। ବର୍ତ୍ତମାନ ଛାଡ଼ିଲେ ସେଗୁଡ଼ିକ ହଜିଯିବ।"),
            QStringLiteral("ਇਸ ਬਿੱਲ ਦੀਆਂ ਲਾਈਨਾਂ ਸੰਭਾਲੀਆਂ ਨਹੀਂ ਗਈਆਂ। ਹੁਣ ਛੱਡਣ 'ਤੇ ਉਹ ਗੁੰਮ ਹੋ ਜਾਣਗੀਆਂ।"),
            QStringLiteral("இந்த பில்லின் வரிகள் சேமிக்கப்படவில்லை. இப்போது வெளியேறினால் அவை இழக்கப்படும்."),
            QStringLiteral("ఈ బిల్లులోని పంక్తులు సేవ్ కాలేదు. ఇప్పుడు వదిలితే అవి పోతాయి."),
            QStringLiteral("اس بل کی سطریں محفوظ نہیں ہوئیں۔ ابھی چھوڑنے پر وہ ضائع ہو جائیں گی۔"),
        },
        {   // leave
            QStringLiteral("Leave"),
            QStringLiteral("ছেড়ে যান"),
            QStringLiteral("છોડો"),
            QStringLiteral("छोड़ें"),
            QStringLiteral("ಬಿಟ್ಟು ಹೋಗಿ"),
            QStringLiteral("വിട്ടുപോകുക"),
            QStringLiteral("सोडा"),
            QStringLiteral("ଛାଡ଼ନ୍ତୁ"),
            QStringLiteral("ਛੱਡੋ"),
            QStringLiteral("வெளியேறு"),
            QStringLiteral("వదిలి వెళ్లండి"),
            QStringLiteral("چھوڑیں"),
        },
        {   // stay
            QStringLiteral("Stay"),
            QStringLiteral("থাকুন"),
            QStringLiteral("રહો"),
            QStringLiteral("रुकें"),
            QStringLiteral("ಇಲ್ಲೇ ಇರಿ"),
            QStringLiteral("തുടരുക"),
            QStringLiteral("थांबा"),
            QStringLiteral("ରୁହନ୍ତୁ"),
            QStringLiteral("ਰੁਕੋ"),
            QStringLiteral("இங்கேயே இரு"),
            QStringLiteral("ఇక్కడే ఉండండి"),
            QStringLiteral("رکیں"),
        },
        {   // companionNoAnswer
            QStringLiteral("The companion server did not answer in time. Check that it is running and that this device is online, then try again."),
            QStringLiteral("সহযোগী সার্ভার সময়মতো উত্তর দেয়নি। সেটি চালু আছে এবং এই ডিভাইস অনলাইনে আছে কি না দেখে আবার চেষ্টা করুন।"),
            QStringLiteral("સહાયક સર્વરે સમયસર જવાબ આપ્યો નહીં. તે ચાલુ છે અને આ ઉપકરણ ઑનલાઇન છે તે તપાસો, પછી ફરી પ્રયાસ કરો."),
            QStringLiteral("सहायक सर्वर ने समय पर जवाब नहीं दिया। जाँचें कि वह चल रहा है और यह डिवाइस ऑनलाइन है, फिर से कोशिश करें।"),
            QStringLiteral("ಸಹಾಯಕ ಸರ್ವರ್ ಸಮಯಕ್ಕೆ ಉತ್ತರಿಸಲಿಲ್ಲ. ಅದು ಚಾಲನೆಯಲ್ಲಿದೆ ಮತ್ತು ಈ ಸಾಧನ ಆನ್‌ಲೈನ್‌ನಲ್ಲಿದೆ ಎಂದು ಪರಿಶೀಲಿಸಿ, ನಂತರ ಮತ್ತೆ ಪ್ರಯತ್ನಿಸಿ."),
            QStringLiteral("സഹായ സെർവർ സമയത്ത് മറുപടി നൽകിയില്ല. അത് പ്രവർത്തിക്കുന്നുണ്ടെന്നും ഈ ഉപകരണം ഓൺലൈനിലാണെന്നും ഉറപ്പാക്കി വീണ്ടും ശ്രമിക്കുക."),
            QStringLiteral("सहाय्यक सर्व्हरने वेळेत उत्तर दिले नाही. तो चालू आहे आणि हे डिव्हाइस ऑनलाइन आहे हे तपासा, मग पुन्हा प्रयत्न करा."),
            QStringLiteral("ସହାୟକ ସର୍ଭର ସମୟରେ ଉତ୍ତର ଦେଲା ନାହିଁ। ଏହା ଚାଲୁଛି ଏବଂ ଏହି ଡିଭାଇସ୍ ଅନଲାଇନ୍ ଅଛି କି ନାହିଁ ଯାଞ୍ଚ କରି ପୁଣି ଚେଷ୍ଟା କରନ୍ତୁ।"),
            QStringLiteral("ਸਹਾਇਕ ਸਰਵਰ ਨੇ ਸਮੇਂ ਸਿਰ ਜਵਾਬ ਨਹੀਂ ਦਿੱਤਾ। ਜਾਂਚੋ ਕਿ ਉਹ ਚੱਲ ਰਿਹਾ ਹੈ ਅਤੇ ਇਹ ਡਿਵਾਈਸ ਆਨਲਾਈਨ ਹੈ, ਫਿਰ ਦੁਬਾਰਾ ਕੋਸ਼ਿਸ਼ ਕਰੋ।"),
            QStringLiteral("துணை சர்வர் நேரத்தில் பதிலளிக்கவில்லை. அது இயங்குகிறதா, இந்தச் சாதனம் இணையத்தில் உள்ளதா எனச் சரிபார்த்து மீண்டும் முயலவும்."),
            QStringLiteral("సహాయక సర్వర్ సమయానికి జవాబు ఇవ్వలేదు. అది నడుస్తోందని, ఈ పరికరం ఆన్‌లైన్‌లో ఉందని తనిఖీ చేసి మళ్లీ ప్రయత్నించండి."),
            QStringLiteral("معاون سرور نے وقت پر جواب نہیں دیا۔ دیکھیں کہ وہ چل رہا ہے اور یہ آلہ آن لائن ہے، پھر دوبارہ کوشش کریں۔"),
        },
        {   // companionUnreachable
            QStringLiteral("The companion server cannot be reached. Check that it is running and that this device is online, then try again."),
            QStringLiteral("সহযোগী সার্ভারে পৌঁছানো যাচ্ছে না। সেটি চালু আছে এবং এই ডিভাইস অনলাইনে আছে কি না দেখে আবার চেষ্টা করুন।"),
            QStringLiteral("સહાયક સર્વર સુધી પહોંચી શકાતું નથી. તે ચાલુ છે અને આ ઉપકરણ ઑનલાઇન છે તે તપાસો, પછી ફરી પ્રયાસ કરો."),
            QStringLiteral("सहायक सर्वर तक नहीं पहुँचा जा सका। जाँचें कि वह चल रहा है और यह डिवाइस ऑनलाइन है, फिर से कोशिश करें।"),
            QStringLiteral("ಸಹಾಯಕ ಸರ್ವರ್ ತಲುಪಲಾಗುತ್ತಿಲ್ಲ. ಅದು ಚಾಲನೆಯಲ್ಲಿದೆ ಮತ್ತು ಈ ಸಾಧನ ಆನ್‌ಲೈನ್‌ನಲ್ಲಿದೆ ಎಂದು ಪರಿಶೀಲಿಸಿ, ನಂತರ ಮತ್ತೆ ಪ್ರಯತ್ನಿಸಿ."),
            QStringLiteral("സഹായ സെർവറിൽ എത്താനാകുന്നില്ല. അത് പ്രവർത്തിക്കുന്നുണ്ടെന്നും ഈ ഉപകരണം ഓൺലൈനിലാണെന്നും ഉറപ്പാക്കി വീണ്ടും ശ്രമിക്കുക."),
            QStringLiteral("सहाय्यक सर्व्हरपर्यंत पोहोचता आले नाही. तो चालू आहे आणि हे डिव्हाइस ऑनलाइन आहे हे तपासा, मग पुन्हा प्रयत्न करा."),
            QStringLiteral("ସହାୟକ ସର୍ଭର ପର୍ଯ୍ୟନ୍ତ ପହଞ୍ଚି ହେଉନାହିଁ। ଏହା ଚାଲୁଛି ଏବଂ ଏହି ଡିଭାଇସ୍ ଅନଲାଇନ୍ ଅଛି କି ନାହିଁ ଯାଞ୍ଚ କରି ପୁଣି ଚେଷ୍ଟା କରନ୍ତୁ।"),
            QStringLiteral("ਸਹਾਇਕ ਸਰਵਰ ਤੱਕ ਨਹੀਂ ਪਹੁੰਚਿਆ ਜਾ ਸਕਿਆ। ਜਾਂਚੋ ਕਿ ਉਹ ਚੱਲ ਰਿਹਾ ਹੈ ਅਤੇ ਇਹ ਡਿਵਾਈਸ ਆਨਲਾਈਨ ਹੈ, ਫਿਰ ਦੁਬਾਰਾ ਕੋਸ਼ਿਸ਼ ਕਰੋ।"),
            QStringLiteral("துணை சர்வரை அணுக முடியவில்லை. அது இயங்குகிறதா, இந்தச் சாதனம் இணையத்தில் உள்ளதா எனச் சரிபார்த்து மீண்டும் முயலவும்."),
            QStringLiteral("సహాయక సర్వర్‌ను చేరుకోలేకపోయాము. అది నడుస్తోందని, ఈ పరికరం ఆన్‌లైన్‌లో ఉందని తనిఖీ చేసి మళ్లీ ప్రయత్నించండి."),
            QStringLiteral("معاون سرور تک رسائی نہیں ہو سکی۔ دیکھیں کہ وہ چل رہا ہے اور یہ آلہ آن لائن ہے، پھر دوبارہ کوشش کریں۔"),
        },
        {   // billSavedNotSent
            QStringLiteral("Bill saved, not sent: %1"),
            QStringLiteral("বিল সেভ হয়েছে, পাঠানো হয়নি: %1"),
            QStringLiteral("બિલ સેવ થયું, મોકલાયું નથી: %1"),
            QStringLiteral("बिल सेव हो गया, भेजा नहीं गया: %1"),
            QStringLiteral("ಬಿಲ್ ಉಳಿಸಲಾಗಿದೆ, ಕಳುಹಿಸಲಾಗಿಲ್ಲ: %1"),
            QStringLiteral("ബിൽ സേവ് ചെയ്തു, അയച്ചിട്ടില്ല: %1"),
            QStringLiteral("बिल सेव्ह झाले, पाठवले नाही: %1"),
            QStringLiteral("ବିଲ୍ ସେଭ୍ ହେଲା, ପଠାଯାଇନାହିଁ: %1"),
            QStringLiteral("ਬਿੱਲ ਸੇਵ ਹੋ ਗਿਆ, ਭੇਜਿਆ ਨਹੀਂ ਗਿਆ: %1"),
            QStringLiteral("பில் சேமிக்கப்பட்டது, அனுப்பப்படவில்லை: %1"),
            QStringLiteral("బిల్లు సేవ్ అయింది, పంపబడలేదు: %1"),
            QStringLiteral("بل محفوظ ہو گیا، بھیجا نہیں گیا: %1"),
        },
        {   // returnAboveCharged
            QStringLiteral("%1: bill %2 charged ₹%3 for what is being returned. A return cannot credit more."),
            QStringLiteral("%1: বিল %2-এ ফেরত আসা জিনিসের জন্য ₹%3 নেওয়া হয়েছিল। রিটার্নে এর বেশি জমা দেওয়া যায় না।"),
            QStringLiteral("%1: બિલ %2 માં પરત થતી વસ્તુ માટે ₹%3 લેવાયા હતા. રિટર્નમાં તેનાથી વધુ જમા કરી શકાતું નથી."),
            QStringLiteral("%1: बिल %2 में लौटाए जा रहे सामान के लिए ₹%3 लिए गए थे। रिटर्न में इससे अधिक जमा नहीं किया जा सकता।"),
            QStringLiteral("%1: ಬಿಲ್ %2 ರಲ್ಲಿ ಹಿಂದಿರುಗಿಸುತ್ತಿರುವುದಕ್ಕೆ ₹%3 ವಿಧಿಸಲಾಗಿತ್ತು. ರಿಟರ್ನ್‌ನಲ್ಲಿ ಇದಕ್ಕಿಂತ ಹೆಚ್ಚು ಜಮೆ ಮಾಡಲಾಗುವುದಿಲ್ಲ."),
            QStringLiteral("%1: ബിൽ %2-ൽ തിരിച്ചുനൽകുന്നവയ്ക്ക് ₹%3 ഈടാക്കിയിരുന്നു. റിട്ടേണിൽ അതിൽ കൂടുതൽ ക്രെഡിറ്റ് ചെയ്യാനാകില്ല."),
            QStringLiteral("%1: बिल %2 मध्ये परत होणाऱ्या मालासाठी ₹%3 आकारले होते. रिटर्नमध्ये यापेक्षा जास्त जमा करता येत नाही."),
            QStringLiteral("%1: ବିଲ୍ %2ରେ ଫେରାଯାଉଥିବା ଜିନିଷ ପାଇଁ ₹%3 ନିଆଯାଇଥିଲା। ରିଟର୍ନରେ ଏହାଠାରୁ ଅଧିକ ଜମା କରାଯାଇପାରିବ ନାହିଁ।"),
            QStringLiteral("%1: ਬਿੱਲ %2 ਵਿੱਚ ਵਾਪਸ ਕੀਤੇ ਜਾ ਰਹੇ ਸਮਾਨ ਲਈ ₹%3 ਲਏ ਗਏ ਸਨ। ਰਿਟਰਨ ਵਿੱਚ ਇਸ ਤੋਂ ਵੱਧ ਜਮ੍ਹਾਂ ਨਹੀਂ ਕੀਤਾ ਜਾ ਸਕਦਾ।"),
            QStringLiteral("%1: பில் %2-இல் திருப்பப்படுவதற்கு ₹%3 வசூலிக்கப்பட்டது. ரிட்டர்னில் இதைவிட அதிகம் வரவு வைக்க முடியாது."),
            QStringLiteral("%1: బిల్లు %2 లో తిరిగి ఇస్తున్న వాటికి ₹%3 వసూలు చేశారు. రిటర్న్‌లో అంతకంటే ఎక్కువ జమ చేయలేరు."),
            QStringLiteral("%1: بل %2 میں واپس کیے جا رہے سامان کے لیے ₹%3 لیے گئے تھے۔ ریٹرن میں اس سے زیادہ جمع نہیں کیا جا سکتا۔"),
        },
        {   // billSettledApart
            QStringLiteral("Bill %1 was partly settled by a separate payment of its party, so it cannot be moved to another party."),
            QStringLiteral("বিল %1 আংশিকভাবে তার পার্টির একটি আলাদা পেমেন্টে মেটানো হয়েছে, তাই এটি অন্য পার্টিতে সরানো যাবে না।"),
            QStringLiteral("બિલ %1 તેની પાર્ટીની અલગ ચુકવણીથી અંશતઃ ચૂકવાયું છે, તેથી તેને બીજી પાર્ટીમાં ખસેડી શકાતું નથી."),
            QStringLiteral("बिल %1 का कुछ भुगतान उसकी पार्टी के एक अलग भुगतान से हुआ है, इसलिए इसे दूसरी पार्टी पर नहीं ले जाया जा सकता।"),
            QStringLiteral("ಬಿಲ್ %1 ಅನ್ನು ಅದರ ಪಾರ್ಟಿಯ ಪ್ರತ್ಯೇಕ ಪಾವತಿಯಿಂದ ಭಾಗಶಃ ಚುಕ್ತಾ ಮಾಡಲಾಗಿದೆ, ಆದ್ದರಿಂದ ಅದನ್ನು ಬೇರೆ ಪಾರ್ಟಿಗೆ ಸರಿಸಲಾಗುವುದಿಲ್ಲ."),
            QStringLiteral("ബിൽ %1 അതിന്റെ പാർട്ടിയുടെ പ്രത്യേക പേയ്‌മെന്റിലൂടെ ഭാഗികമായി തീർത്തതാണ്, അതിനാൽ ഇത് മറ്റൊരു പാർട്ടിയിലേക്ക് മാറ്റാനാകില്ല."),
            QStringLiteral("बिल %1 अंशतः त्याच्या पार्टीच्या वेगळ्या पेमेंटने भरले आहे, म्हणून ते दुसऱ्या पार्टीकडे हलवता येत नाही."),
            QStringLiteral("ବିଲ୍ %1 ଏହାର ପାର୍ଟିର ଏକ ଅଲଗା ପେମେଣ୍ଟରେ ଆଂଶିକ ପରିଶୋଧ ହୋଇଛି, ତେଣୁ ଏହାକୁ ଅନ୍ୟ ପାର୍ଟିକୁ ଘୁଞ୍ଚାଇ ହେବ ନାହିଁ।"),
            QStringLiteral("ਬਿੱਲ %1 ਦਾ ਕੁਝ ਭੁਗਤਾਨ ਉਸਦੀ ਪਾਰਟੀ ਦੇ ਇੱਕ ਵੱਖਰੇ ਭੁਗਤਾਨ ਨਾਲ ਹੋਇਆ ਹੈ, ਇਸ ਲਈ ਇਸਨੂੰ ਕਿਸੇ ਹੋਰ ਪਾਰਟੀ 'ਤੇ ਨਹੀਂ ਲਿਜਾਇਆ ਜਾ ਸਕਦਾ।"),
            QStringLiteral("பில் %1 அதன் தரப்பின் தனிக் கட்டணத்தால் பகுதியாகச் செலுத்தப்பட்டுள்ளது, எனவே அதை வேறு தரப்புக்கு மாற்ற முடியாது."),
            QStringLiteral("బిల్లు %1 దాని పార్టీ యొక్క వేరే చెల్లింపుతో పాక్షికంగా చెల్లించబడింది, కాబట్టి దాన్ని వేరే పార్టీకి మార్చలేరు."),
            QStringLiteral("بل %1 کا کچھ حصہ اس کی پارٹی کی ایک الگ ادائیگی سے ادا ہوا ہے، اس لیے اسے دوسری پارٹی پر منتقل نہیں کیا جا سکتا۔"),
        },
        {   // leaveFormTitle
            QStringLiteral("Leave without saving?"),
            QStringLiteral("সেভ না করে ছেড়ে যাবেন?"),
            QStringLiteral("સેવ કર્યા વિના છોડી દેશો?"),
            QStringLiteral("सेव किए बिना छोड़ें?"),
            QStringLiteral("ಉಳಿಸದೆ ಬಿಟ್ಟು ಹೋಗುವುದೇ?"),
            QStringLiteral("സേവ് ചെയ്യാതെ വിട്ടുപോകണോ?"),
            QStringLiteral("सेव्ह न करता सोडायचे?"),
            QStringLiteral("ସେଭ୍ ନକରି ଛାଡ଼ିବେ କି?"),
            QStringLiteral("ਕੀ ਸੇਵ ਕੀਤੇ ਬਿਨਾਂ ਛੱਡਣਾ ਹੈ?"),
            QStringLiteral("சேமிக்காமல் வெளியேறவா?"),
            QStringLiteral("సేవ్ చేయకుండా వదిలి వెళ్లాలా?"),
            QStringLiteral("کیا محفوظ کیے بغیر چھوڑ دیں؟"),
        },
        {   // leaveFormMessage
            QStringLiteral("What you typed here is not saved. If you leave now, it is lost."),
            QStringLiteral("এখানে যা লিখেছেন তা সেভ হয়নি। এখন ছেড়ে গেলে তা হারিয়ে যাবে।"),
            QStringLiteral("અહીં તમે જે લખ્યું છે તે સેવ થયું નથી. હમણાં છોડશો તો તે ખોવાઈ જશે."),
            QStringLiteral("यहाँ आपने जो लिखा है वह सेव नहीं हुआ है। अभी छोड़ने पर वह खो जाएगा।"),
            QStringLiteral("ಇಲ್ಲಿ ನೀವು ಬರೆದದ್ದನ್ನು ಉಳಿಸಲಾಗಿಲ್ಲ. ಈಗ ಬಿಟ್ಟು ಹೋದರೆ ಅದು ಕಳೆದುಹೋಗುತ್ತದೆ."),
            QStringLiteral("ഇവിടെ നിങ്ങൾ ടൈപ്പ് ചെയ്തത് സേവ് ചെയ്തിട്ടില്ല. ഇപ്പോൾ വിട്ടുപോയാൽ അത് നഷ്ടപ്പെടും."),
            QStringLiteral("येथे तुम्ही जे लिहिले ते सेव्ह झालेले नाही. आता सोडल्यास ते हरवेल."),
            QStringLiteral("ଏଠାରେ ଆପଣ ଯାହା ଲେଖିଛନ୍ତି ତାହା ସେଭ୍ ହୋଇନାହିଁ। ବର୍ତ୍ତମାନ ଛାଡ଼ିଲେ ତାହା ହଜିଯିବ।"),
            QStringLiteral("ਇੱਥੇ ਤੁਸੀਂ ਜੋ ਲਿਖਿਆ ਹੈ ਉਹ ਸੇਵ ਨਹੀਂ ਹੋਇਆ। ਹੁਣ ਛੱਡਣ 'ਤੇ ਉਹ ਗੁੰਮ ਹੋ ਜਾਵੇਗਾ।"),
            QStringLiteral("இங்கே நீங்கள் தட்டச்சு செய்தது சேமிக்கப்படவில்லை. இப்போது வெளியேறினால் அது இழக்கப்படும்."),
            QStringLiteral("ఇక్కడ మీరు టైప్ చేసినది సేవ్ కాలేదు. ఇప్పుడు వదిలితే అది పోతుంది."),
            QStringLiteral("یہاں آپ نے جو لکھا ہے وہ محفوظ نہیں ہوا۔ ابھی چھوڑنے پر وہ ضائع ہو جائے گا۔"),
        },
        {   // companionRefusedBill
            QStringLiteral("The companion app did not take the bill. Check on the WhatsApp Sync screen that WhatsApp or e-mail is linked, then send it again."),
            QStringLiteral("সহযোগী অ্যাপ বিলটি নেয়নি। WhatsApp Sync স্ক্রিনে দেখুন WhatsApp বা ই-মেল যুক্ত আছে কি না, তারপর আবার পাঠান।"),
            QStringLiteral("સહાયક ઍપે બિલ લીધું નહીં. WhatsApp Sync સ્ક્રીન પર તપાસો કે WhatsApp અથવા ઈ-મેલ જોડાયેલ છે, પછી ફરી મોકલો."),
            QStringLiteral("सहायक ऐप ने बिल नहीं लिया। WhatsApp Sync स्क्रीन पर जाँचें कि WhatsApp या ई-मेल जुड़ा है, फिर से भेजें।"),
            QStringLiteral("ಸಹಾಯಕ ಆ್ಯಪ್ ಬಿಲ್ ಸ್ವೀಕರಿಸಲಿಲ್ಲ. WhatsApp Sync ಪರದೆಯಲ್ಲಿ WhatsApp ಅಥವಾ ಇ-ಮೇಲ್ ಜೋಡಿಸಲಾಗಿದೆಯೇ ಎಂದು ಪರಿಶೀಲಿಸಿ, ನಂತರ ಮತ್ತೆ ಕಳುಹಿಸಿ."),
            QStringLiteral("സഹായ ആപ്പ് ബിൽ സ്വീകരിച്ചില്ല. WhatsApp Sync സ്ക്രീനിൽ WhatsApp അല്ലെങ്കിൽ ഇ-മെയിൽ ബന്ധിപ്പിച്ചിട്ടുണ്ടോ എന്ന് നോക്കി വീണ്ടും അയയ്ക്കുക."),
            QStringLiteral("सहाय्यक ॲपने बिल घेतले नाही. WhatsApp Sync स्क्रीनवर WhatsApp किंवा ई-मेल जोडलेले आहे का ते तपासा, मग पुन्हा पाठवा."),
            QStringLiteral("ସହାୟକ ଆପ୍ ବିଲ୍ ନେଲା ନାହିଁ। WhatsApp Sync ସ୍କ୍ରିନରେ WhatsApp କିମ୍ବା ଇ-ମେଲ୍ ଯୋଡ଼ା ଅଛି କି ନାହିଁ ଯାଞ୍ଚ କରି ପୁଣି ପଠାନ୍ତୁ।"),
            QStringLiteral("ਸਹਾਇਕ ਐਪ ਨੇ ਬਿੱਲ ਨਹੀਂ ਲਿਆ। WhatsApp Sync ਸਕ੍ਰੀਨ 'ਤੇ ਜਾਂਚੋ ਕਿ WhatsApp ਜਾਂ ਈ-ਮੇਲ ਜੁੜੀ ਹੈ, ਫਿਰ ਦੁਬਾਰਾ ਭੇਜੋ।"),
            QStringLiteral("துணை ஆப் பில்லை ஏற்கவில்லை. WhatsApp Sync திரையில் WhatsApp அல்லது மின்னஞ்சல் இணைக்கப்பட்டுள்ளதா எனச் சரிபார்த்து மீண்டும் அனுப்பவும்."),
            QStringLiteral("సహాయక యాప్ బిల్లును తీసుకోలేదు. WhatsApp Sync తెరపై WhatsApp లేదా ఇ-మెయిల్ లింక్ అయిందో తనిఖీ చేసి మళ్లీ పంపండి."),
            QStringLiteral("معاون ایپ نے بل نہیں لیا۔ WhatsApp Sync اسکرین پر دیکھیں کہ WhatsApp یا ای میل جڑا ہوا ہے، پھر دوبارہ بھیجیں۔"),
        },
        {   // companionSendFailed
            QStringLiteral("The bill could not be handed to the companion app. Check its address in the settings and try again."),
            QStringLiteral("বিলটি সহযোগী অ্যাপে দেওয়া যায়নি। সেটিংসে এর ঠিকানা দেখে আবার চেষ্টা করুন।"),
            QStringLiteral("બિલ સહાયક ઍપને આપી શકાયું નહીં. સેટિંગ્સમાં તેનું સરનામું તપાસો અને ફરી પ્રયાસ કરો."),
            QStringLiteral("बिल सहायक ऐप को नहीं दिया जा सका। सेटिंग्स में उसका पता जाँचें और फिर से कोशिश करें।"),
            QStringLiteral("ಬಿಲ್ ಅನ್ನು ಸಹಾಯಕ ಆ್ಯಪ್‌ಗೆ ನೀಡಲಾಗಲಿಲ್ಲ. ಸೆಟ್ಟಿಂಗ್‌ಗಳಲ್ಲಿ ಅದರ ವಿಳಾಸ ಪರಿಶೀಲಿಸಿ ಮತ್ತೆ ಪ್ರಯತ್ನಿಸಿ."),
            QStringLiteral("ബിൽ സഹായ ആപ്പിന് കൈമാറാനായില്ല. ക്രമീകരണങ്ങളിൽ അതിന്റെ വിലാസം പരിശോധിച്ച് വീണ്ടും ശ്രമിക്കുക."),
            QStringLiteral("बिल सहाय्यक ॲपला देता आले नाही. सेटिंग्जमध्ये त्याचा पत्ता तपासा आणि पुन्हा प्रयत्न करा."),
            QStringLiteral("ବିଲ୍ ସହାୟକ ଆପ୍‌କୁ ଦିଆଯାଇପାରିଲା ନାହିଁ। ସେଟିଂସରେ ଏହାର ଠିକଣା ଯାଞ୍ଚ କରି ପୁଣି ଚେଷ୍ଟା କରନ୍ତୁ।"),
            QStringLiteral("ਬਿੱਲ ਸਹਾਇਕ ਐਪ ਨੂੰ ਨਹੀਂ ਦਿੱਤਾ ਜਾ ਸਕਿਆ। ਸੈਟਿੰਗਾਂ ਵਿੱਚ ਉਸਦਾ ਪਤਾ ਜਾਂਚੋ ਅਤੇ ਦੁਬਾਰਾ ਕੋਸ਼ਿਸ਼ ਕਰੋ।"),
            QStringLiteral("பில்லை துணை ஆப்பிடம் ஒப்படைக்க முடியவில்லை. அமைப்புகளில் அதன் முகவரியைச் சரிபார்த்து மீண்டும் முயலவும்."),
            QStringLiteral("బిల్లును సహాయక యాప్‌కు అందించలేకపోయాము. సెట్టింగ్‌లలో దాని చిరునామాను తనిఖీ చేసి మళ్లీ ప్రయత్నించండి."),
            QStringLiteral("بل معاون ایپ کو نہیں دیا جا سکا۔ سیٹنگز میں اس کا پتہ دیکھیں اور دوبارہ کوشش کریں۔"),
        },
        {   // storeBeingReplaced
            QStringLiteral("The data is being replaced with the cloud's copy. Try again once the restore has finished."),
            QStringLiteral("ডেটা ক্লাউডের কপি দিয়ে প্রতিস্থাপন করা হচ্ছে। রিস্টোর শেষ হলে আবার চেষ্টা করুন।"),
            QStringLiteral("ડેટા ક્લાઉડની નકલથી બદલાઈ રહ્યો છે. રિસ્ટોર પૂરું થાય પછી ફરી પ્રયાસ કરો."),
            QStringLiteral("डेटा को क्लाउड की कॉपी से बदला जा रहा है। रिस्टोर पूरा होने के बाद फिर से कोशिश करें।"),
            QStringLiteral("ಡೇಟಾವನ್ನು ಕ್ಲೌಡ್‌ನ ಪ್ರತಿಯಿಂದ ಬದಲಾಯಿಸಲಾಗುತ್ತಿದೆ. ರಿಸ್ಟೋರ್ ಮುಗಿದ ನಂತರ ಮತ್ತೆ ಪ್ರಯತ್ನಿಸಿ."),
            QStringLiteral("ഡാറ്റ ക്ലൗഡിലെ പകർപ്പ് ഉപയോഗിച്ച് മാറ്റിസ്ഥാപിക്കുന്നു. റീസ്റ്റോർ പൂർത്തിയായ ശേഷം വീണ്ടും ശ്രമിക്കുക."),
            QStringLiteral("डेटा क्लाउडच्या प्रतीने बदलला जात आहे. रिस्टोर पूर्ण झाल्यावर पुन्हा प्रयत्न करा."),
            QStringLiteral("ଡାଟା କ୍ଲାଉଡର କପି ଦ୍ୱାରା ବଦଳାଯାଉଛି। ରିଷ୍ଟୋର ଶେଷ ହେବା ପରେ ପୁଣି ଚେଷ୍ଟା କରନ୍ତୁ।"),
            QStringLiteral("ਡਾਟਾ ਕਲਾਉਡ ਦੀ ਕਾਪੀ ਨਾਲ ਬਦਲਿਆ ਜਾ ਰਿਹਾ ਹੈ। ਰੀਸਟੋਰ ਪੂਰਾ ਹੋਣ ਤੋਂ ਬਾਅਦ ਦੁਬਾਰਾ ਕੋਸ਼ਿਸ਼ ਕਰੋ।"),
            QStringLiteral("தரவு கிளவுட் நகலால் மாற்றப்படுகிறது. மீட்டமைப்பு முடிந்த பிறகு மீண்டும் முயலவும்."),
            QStringLiteral("డేటా క్లౌడ్ కాపీతో మార్చబడుతోంది. రీస్టోర్ పూర్తయిన తర్వాత మళ్లీ ప్రయత్నించండి."),
            QStringLiteral("ڈیٹا کو کلاؤڈ کی کاپی سے بدلا جا رہا ہے۔ ریسٹور مکمل ہونے کے بعد دوبارہ کوشش کریں۔"),
        },
        {   // figureTooLarge
            QStringLiteral("%1 is too large to work out to the paisa."),
            QStringLiteral("%1 খুব বড়, পয়সা পর্যন্ত হিসাব করা যায় না।"),
            QStringLiteral("%1 ખૂબ મોટું છે, પૈસા સુધી ગણતરી થઈ શકતી નથી."),
            QStringLiteral("%1 बहुत बड़ा है, पैसे तक हिसाब नहीं हो सकता।"),
            QStringLiteral("%1 ತುಂಬಾ ದೊಡ್ಡದು, ಪೈಸೆಯವರೆಗೆ ಲೆಕ್ಕ ಹಾಕಲಾಗುವುದಿಲ್ಲ."),
            QStringLiteral("%1 വളരെ വലുതാണ്, പൈസ വരെ കണക്കാക്കാനാവില്ല."),
            QStringLiteral("%1 खूप मोठे आहे, पैशांपर्यंत हिशोब करता येत नाही."),
            QStringLiteral("%1 ବହୁତ ବଡ଼, ପଇସା ପର୍ଯ୍ୟନ୍ତ ହିସାବ କରାଯାଇପାରିବ ନାହିଁ।"),
            QStringLiteral("%1 ਬਹੁਤ ਵੱਡਾ ਹੈ, ਪੈਸੇ ਤੱਕ ਹਿਸਾਬ ਨਹੀਂ ਲਗਾਇਆ ਜਾ ਸਕਦਾ।"),
            QStringLiteral("%1 மிகப் பெரியது, பைசா வரை கணக்கிட முடியாது."),
            QStringLiteral("%1 చాలా పెద్దది, పైసా వరకు లెక్కించలేము."),
            QStringLiteral("%1 بہت بڑا ہے، پیسے تک حساب نہیں ہو سکتا۔"),
        },
    };
    // Returns a reference to the whole static array rather than a copy. Callers index it as
    // [key][column] and may hold the resulting QString reference for as long as the program runs.
    return texts;
}
// clang-format on

int columnOf(const QString& languageCode)
{
    // Built once, on first use. The position of each code is its column in the table, so this
    // order must stay exactly the order given in the comment above the table. Adding a language
    // means adding a code here, a string to every row, and raising kLanguages together.
    static const QStringList codes = {QStringLiteral("en"), QStringLiteral("bn"), QStringLiteral("gu"),
                                      QStringLiteral("hi"), QStringLiteral("kn"), QStringLiteral("ml"),
                                      QStringLiteral("mr"), QStringLiteral("or"), QStringLiteral("pa"),
                                      QStringLiteral("ta"), QStringLiteral("te"), QStringLiteral("ur")};
    // indexOf does an exact, case-sensitive comparison and returns -1 when nothing matches. The
    // max then turns any unknown code into column 0, which is English. For example, "ta" gives 9,
    // while "fr", "EN" or "hi_IN" give -1 and so 0. The result always lies between 0 and 11, so
    // the column index used in text() cannot fall outside the table.
    return std::max<qsizetype>(0, codes.indexOf(languageCode));
}

} // namespace

// Looks up the raw text for a key in the current language, with placeholders such as %1 left
// untouched. The language code in _language is searched on every call, so a change to _language
// shows up on the very next lookup without rebuilding anything. The returned reference points into
// the static table and stays valid for the rest of the run. The caller must pass a key whose value
// is below keyCount, because the row index is not checked.
const QString& AppLocalizationsOwn::text(Key key) const
{
    // The row index is the enumerator's value cast to int, and the column index comes from
    // columnOf, which is always within range. For example, Key::checkAgain with _language "mr"
    // selects the row commented checkAgain and column 6.
    return table()[static_cast<int>(key)][columnOf(_language)];
}

// Fills the bill number into the single %1 of billAlreadyReturned. For example, "B-17" in English
// gives "Bill B-17 has already been returned in full."
QString AppLocalizationsOwn::billAlreadyReturned(const QString& billNumber) const
{
    // Uses the single-argument overload of _with, which replaces only the first %1. The row for
    // this key has exactly one %1 in every language.
    return _with(Key::billAlreadyReturned, billNumber);
}

// Builds the lockout message from a count of seconds already worked out by the caller. No rounding
// or clamping happens here.
QString AppLocalizationsOwn::tooManyWrongPins(int seconds) const
{
    // QString::number writes the integer in plain decimal with no grouping. For example, 30 gives
    // "Too many wrong PINs. Try again in 30 seconds." in English and "... 30 सेकंड बाद ..." in
    // Hindi. A negative count would appear with its minus sign, as "-5".
    return _with(Key::tooManyWrongPins, QString::number(seconds));
}

// Reports that a returned quantity exceeds what is left to return on a bill. Each argument is
// passed in as already-formatted text.
QString AppLocalizationsOwn::returnAboveRemaining(const QString& item, const QString& quantity, const QString& billNumber) const
{
    // The list order item, quantity, billNumber maps to %1, %2 and %3. Substitution goes by
    // number, not by position in the pattern, so languages that place the bill before the quantity
    // still get each value in the right place. For example, item "Rice", quantity "2 kg" and bill
    // "B-17" give "Rice: only 2 kg can still be returned on bill B-17." in English, while the
    // Bengali pattern, which writes %3 before %2, puts "B-17" first and "2 kg" after it.
    return _with(Key::returnAboveRemaining, QStringList{item, quantity, billNumber});
}

// Tells the user which return blocks a change to a bill. The return's number fills %1 and the
// bill's number fills %2.
QString AppLocalizationsOwn::billHasReturn(const QString& returnNumber, const QString& billNumber) const
{
    // Several translations put %2 before %1; Hindi, for example, starts with the bill. The list
    // order must stay returnNumber, billNumber, because the numbered lookup in _with relies on it,
    // not on where the placeholders appear in the text.
    return _with(Key::billHasReturn, QStringList{returnNumber, billNumber});
}

// Reports that a return would credit more than the bill charged for the returned goods. Every
// language's pattern puts the ₹ sign directly before %3, so amount should be the bare figure. An
// amount that already carries ₹ would show the sign twice; for example, "12.50" appears as
// "₹12.50".
QString AppLocalizationsOwn::returnAboveCharged(const QString& item, const QString& billNumber, const QString& amount) const
{
    // item, billNumber and amount map to %1, %2 and %3, in that order.
    return _with(Key::returnAboveCharged, QStringList{item, billNumber, amount});
}

// Explains that a return against a bill belongs to that bill's party. The bill number fills the
// single %1 in every language.
QString AppLocalizationsOwn::returnToOtherParty(const QString& billNumber) const
{
    // Uses the single-argument overload, so only the first %1 in the pattern is replaced.
    return _with(Key::returnToOtherParty, billNumber);
}

// Fills numbered placeholders %1 to %9 in one left-to-right pass over the pattern for this key.
// Each argument is copied in verbatim and never scanned again. So an item name that itself
// contains "%2" stays as the user typed it, rather than being expanded the way chained
// QString::arg calls could expand it. Placeholders may repeat or appear in any order. A
// placeholder whose number has no matching argument, and a "%" not followed by a digit, are copied
// through as plain text.
QString AppLocalizationsOwn::_with(Key key, const QStringList& arguments) const
{
    // A reference straight into the static table, so the pattern is read in place and not copied.
    const QString& pattern = text(key);
    // Starts empty and grows one piece at a time. An empty pattern returns an empty string.
    QString result;
    // Works one UTF-16 unit at a time. A character stored as a surrogate pair is copied as two
    // units in order and stays intact, because neither unit is "%" or a digit.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Copied by value; a QChar is a single UTF-16 code unit.
        const QChar c = pattern.at(i);
        // Checking i + 1 first stops a "%" at the very end of the pattern from reading past it;
        // such a trailing "%" goes through as plain text. Only the one character after "%" is
        // examined, so "%12" is read as placeholder 1 followed by a literal "2". That caps the
        // usable placeholders at nine. isDigit accepts any Unicode decimal digit, not only ASCII,
        // so "%" followed by a Devanagari or Bengali digit one also counts as placeholder 1.
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            // digitValue gives the numeric value of that digit, from 0 to 9, whatever script it is
            // written in.
            const int n = pattern.at(i + 1).digitValue();
            // Placeholders are numbered from 1, so "%0" is never replaced. A number larger than
            // the argument count also stays literal; with two arguments, "%3" is copied as the
            // text "%3".
            if (n >= 1 && n <= arguments.size()) {
                // The placeholder number is 1-based and the list is 0-based, so %1 reads
                // arguments[0] and %3 reads arguments[2].
                result += arguments.at(n - 1);
                // Together with the loop's own increment, this moves past both the "%" and its
                // digit. Without it, the digit would be copied after the argument.
                ++i;
                // Skips the plain-character append below, because this placeholder has already
                // been replaced.
                continue;
            }
        }
        // Reached for ordinary characters and for any "%" that did not form a usable placeholder.
        result += c;
    }
    // Returns the filled-in text. Any placeholder number that had no argument is still in it as
    // literal text.
    return result;
}

// Single-argument form: only the first occurrence of "%1" is replaced, and everything else,
// including other placeholders and any later "%1", is left as it is. The argument is inserted
// verbatim and not rescanned, so one that contains "%1" stays unchanged.
QString AppLocalizationsOwn::_with(Key key, const QString& argument) const
{
    // Takes a copy of the table entry, because replace below changes the string in place and the
    // static table must stay untouched.
    QString result = text(key);
    // A plain substring search with no check on the next character. In "%12", it would match the
    // "%1" and leave the "2" after the argument, just as the list overload does.
    const qsizetype at = result.indexOf(QLatin1String("%1"));
    // When the pattern has no "%1", the copy is returned unchanged. Otherwise the two characters
    // at that position are swapped for the argument. For example, "Bill %1 has already been
    // returned in full." with "B-17" becomes "Bill B-17 has already been returned in full."
    // replace returns a reference to the modified copy, and that is returned by value.
    return at < 0 ? result : result.replace(at, 2, argument);
}
