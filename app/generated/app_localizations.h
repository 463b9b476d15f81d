// The message catalogue: every text that a screen shows in the user's language, by message key.
// English is the reference language and has every text; each of the other eleven languages answers
// a text of its own where it has one and exactly the English text everywhere else. A catalogue is a
// small immutable value (its language and a pointer into tables compiled into the library), so
// reading a message is one array access and copies no characters. Screens reach the catalogue of
// their place in the widget tree with AppLocalizations::of; the root screen puts one there with
// AppLocalizations::install.
//
// The keys and texts were written out from the agreed message tables and are kept in step with
// them by hand: a text is shown byte for byte as it stands here, script punctuation included.
// Accessors are named like their keys, except `delete`, a C++ keyword, which is deleteLabel().
// Messages with arguments join their literal pieces and the arguments in a fixed order and insert
// each argument exactly as passed: no trimming, no escaping and no marker substitution, so an
// argument that itself reads "%1" stays "%1".
#pragma once

#include <QLatin1String>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

class AppLocalizations {
public:
    // The messages without arguments, in alphabetical order of their keys.
    enum class Key : int {
        aboutApp,
        aboutAppAndLegal,
        accountHolderName,
        accountManagement,
        active,
        activeItems,
        activeLessThan30d,
        add,
        addBusiness,
        addCashbookEntry,
        addEntry,
        addMember,
        addNew,
        addNewCustomer,
        addNewItem,
        addNewParty,
        addNewSupplier,
        addTeamMember,
        addToCart,
        address,
        adminApprovalRequired,
        adminPinLabel,
        afterEntry,
        agingSubtitle,
        aiScanBill,
        aiUgradeSoon,
        all,
        allDataWiped,
        allItems,
        allowedCreditPeriod,
        alreadyHaveAccount,
        amountRs,
        analyticsSubtitle,
        appearanceInvoiceDesc,
        attachPurchaseBill,
        auditLogsSubtitle,
        authenticateToLogin,
        autoDueCalc,
        b2bGstinLabel,
        backToAll,
        balanceSheet,
        balanceSheetSubtitle,
        balancesRecalculated,
        bankAccountNumber,
        bankDetailsForPayments,
        bankName,
        bankTransfer,
        barcode,
        billAttachedCloud,
        billNoExists,
        biometricDisabledText,
        biometricEnabledText,
        biometricLoginText,
        biometricNotAvailable,
        biometricNotEnabledLogin,
        branchName,
        brightLightThemeSub,
        browseCategories,
        bulkDataImport,
        businessIndustry,
        businessName,
        businessOperations,
        businessOrYourName,
        businessProfile,
        businessProfileSaved,
        businessStateUt,
        callAssistance,
        cancel,
        cartEmpty,
        cash,
        cashCollectedDrawer,
        cashbookAndLedger,
        category,
        centerBarcode,
        cgst,
        change,
        changeLogo,
        changeSignature,
        clear,
        close,
        closingStock,
        companyDetails,
        confirm,
        confirmBill,
        confirmReturn,
        create,
        credentialsNotFound,
        currency,
        currentBalance,
        currentOutstanding,
        customer,
        customers,
        darkMode,
        dashboard,
        dataAndSupport,
        date,
        daysDormant,
        deleteLabel,
        deleteAccountFinalDesc,
        deleteAccountPermanentlyDesc,
        deleteAccountPermanentlyTitle,
        deletePermanently,
        deleteTransactionQuestion,
        descriptionNarration,
        digitalSignatureStamp,
        discountExceedsWarning,
        displayedOnBillsDesc,
        done,
        dormant,
        dormantGreaterThan90d,
        dormantItems,
        dueDateRemindersFifo,
        dueRemindersFifo,
        dueRemindersSubtitle,
        edit,
        editItem,
        editParty,
        editPurchaseBill,
        editSaleBill,
        email,
        emailOrUserId,
        emailSupport,
        enableGstBilling,
        enterBillNo,
        enterItemName,
        excessItcMessage,
        exchangeRate,
        expense,
        expenses,
        exportToExcel,
        eyeFriendlyDarkSub,
        filtering,
        finalBalance,
        finalConfirmation,
        finalSecurityCheck,
        finalizePurchase,
        finalizeSale,
        financialReports,
        financialReportsHub,
        foreignTotal,
        fullAddress,
        general,
        globalDiscount,
        grossAmount,
        grossItemsTotal,
        gstBillingDesc,
        gstSummaryTaxReport,
        gstTaxSummary,
        gstTaxSummarySubtitle,
        gstinLengthError,
        gstinTaxId,
        helpB2B,
        hidePassword,
        howCanWeHelp,
        hsnSacCode,
        hsnTaxRequired,
        ifscCode,
        igst,
        inStock,
        income,
        invalidPin,
        inventory,
        inventoryAging,
        inventoryAgingAnalysis,
        inventoryAgingIcon,
        inward,
        inwardSuppliesPurchases,
        itemName,
        itemStockLedger,
        itemStockLedgerSubtitle,
        language,
        lastPurchaseRate,
        lastSixMonthsPerformance,
        lifeTimeSummary,
        linkToPartyOptional,
        liveCloudSync,
        liveSyncInfo,
        loading,
        logFirstEntry,
        login,
        loginWithBiometrics,
        logout,
        lowStockAlert,
        lowStockSub,
        manageTeam,
        marketingCorner,
        messageWhatsApp,
        minStockAlertLevel,
        mobileNumber,
        moneyIn,
        moneyOut,
        monthly,
        monthlyOverview,
        more,
        myBusinesses,
        name,
        nameRequired,
        needWorkspaceSignUp,
        netGstPayable,
        netPayable,
        netProfit,
        newCustomer,
        newItem,
        newPurchase,
        newSale,
        newSaleBill,
        newSupplier,
        noBusinessesFoundCreateFirst,
        noCashbookEntries,
        noCategory,
        noContact,
        noDataFound,
        noDueDateSet,
        noItemsInCategory,
        noItemsSubCategories,
        noMatchingBills,
        noMatchingItems,
        noMovementHistory,
        noName,
        noOneFound,
        noPartiesFound,
        noPartyGeneral,
        noPendingDues,
        noSalesRecorded,
        noSecurityEvents,
        noTeamMembers,
        noTransactionsFound,
        ok,
        onlineCollectedBank,
        onlineUpi,
        openingBalance,
        openingStock,
        optional,
        outward,
        outwardSuppliesSales,
        overdue,
        overdueWarning,
        parties,
        partyLedger,
        partyLedgerSubtitle,
        partyName,
        partySummary,
        partySummaryReport,
        partySummarySubtitle,
        password,
        payable,
        paymentMode,
        pendingB2bInwards,
        pendingB2bInwardsSubtitle,
        permanentlyDeleteAccountDescFooter,
        permanentlyDeleteAccountTitleHeader,
        permissionsUpdatedSuccess,
        phoneNumber,
        pickGeneralCategory,
        pickImageGallery,
        pleaseSelectParty,
        preferences,
        pricesIncludeTax,
        printReceiptA4,
        printedOnSaleBillsDesc,
        privacyPolicy,
        processReturn,
        productCategories,
        profitAndLossDashboard,
        profitK,
        profitLoss,
        profitLossSubtitle,
        purchaseReturns,
        purchases,
        quickAddItemCategory,
        quilloraSettings,
        rateWithSymbol,
        recalculateAllBalances,
        receivable,
        registerPurchase,
        remainingBalance,
        requiredField,
        restoringWorkspace,
        returnLabel,
        returns,
        saleBillNo,
        saleReturns,
        sales,
        salesK,
        salesProfitTrend,
        save,
        saveAndContinue,
        saveEntry,
        saveFailed,
        saving,
        scanBarcode,
        search,
        searchBillParty,
        searchByItemOrCategory,
        searchHint,
        searchItemsHint,
        searchParty,
        searchPartyName,
        securityAuditLogs,
        seedDemoData,
        selectCategoriesSellDesc,
        selectCategory,
        selectFilePdf,
        selectItem,
        selectItemLedger,
        selectLanguage,
        selectPartyLedger,
        selectPurchaseBill,
        selectSaleBill,
        sellingRate,
        setDueDate,
        sgst,
        showPassword,
        signUp,
        skipTagging,
        slow,
        slow30To90d,
        slowMovingItems,
        stateUt,
        statsCalculationInfo,
        storeLedgerStockSummary,
        storeLedgerSubtitle,
        supplier,
        supplierBillNoRequired,
        suppliers,
        supportDescription,
        supportFeedback,
        switchBusinesses,
        syncBalancesSuccess,
        syncBalancesTooltip,
        takePhotoCamera,
        taxHsnRequired,
        taxInclusiveLockedDesc,
        taxInclusiveOnDesc,
        taxRate,
        taxableValue,
        teamManagement,
        teamMemberCreatedSuccess,
        termsConditions,
        thermalPreview,
        thermalPrint,
        toGet,
        toPay,
        today,
        todaysCollections,
        toolsAndGrowth,
        topSellingItems,
        totalAmount,
        totalExpenses,
        totalGst,
        totalIncomeSales,
        totalPaid,
        totalPurchases,
        totalReceived,
        totalSales,
        totalTax,
        transactionDeletedSuccess,
        transactionHistory,
        trialBalance,
        trialBalanceSubtitle,
        ultimateBillingSoftware,
        unit,
        unknown,
        unknownParty,
        unnamedBusiness,
        update,
        upiId,
        uploadAttachVendorBill,
        uploadSignatureStamp,
        userAgreement,
        verify,
        viewAttachedBill,
        viewReport,
        visualAnalytics,
        whatsappNumber,
        wipeData,
        wipeDataDesc,
        wipeDataFinalDesc,
        wipeDataTitle,
        wipeLocalDataDescFooter,
        wipeLocalDataTitleHeader,
        yesDeleteForever,
        yesWipe,
    };
    static constexpr int keyCount = 383;

    // Language codes of the twelve catalogues, in the order in which a locale is matched.
    static const QStringList& supportedLanguageCodes();

    // True when the locale's language is one of the twelve; territory and script do not count.
    static bool isSupported(const QLocale& locale);

    // A new catalogue for the locale's language. Throws AppException for any other language.
    static AppLocalizations lookupAppLocalizations(const QLocale& locale);

    // The catalogue installed on the nearest of the widget and its ancestors, or none when no
    // ancestor carries one. A screen without a catalogue in reach is a programming fault.
    static std::optional<AppLocalizations> of(const QWidget* widget);

    // Makes the catalogue the one that `of` finds for the scope and everything below it, and sets
    // the layout direction of the catalogue's language (right to left for Urdu) on the scope and
    // on the application, so that dialogs opened as windows follow it too.
    static void install(QWidget* scope, const AppLocalizations& catalogue);

    const QString& languageCode() const;
    Qt::LayoutDirection textDirection() const;

    // The text of a message without arguments.
    const QString& text(Key key) const { return *_texts[static_cast<int>(key)]; }

    // The message key as the tables spell it ("delete" for Key::deleteLabel).
    static QLatin1String keyName(Key key);

    QString aboutApp() const { return text(Key::aboutApp); } // "About App"
    QString aboutAppAndLegal() const { return text(Key::aboutAppAndLegal); } // "About App & Legal"
    QString accountHolderName() const { return text(Key::accountHolderName); } // "Account Holder Name"
    QString accountManagement() const { return text(Key::accountManagement); } // "Account Management"
    QString active() const { return text(Key::active); } // "Active"
    QString activeItems() const { return text(Key::activeItems); } // "Active Items"
    QString activeLessThan30d() const { return text(Key::activeLessThan30d); } // "Active (<30d)"
    QString add() const { return text(Key::add); } // "Add"
    QString addBusiness() const { return text(Key::addBusiness); } // "Add Business"
    QString addCashbookEntry() const { return text(Key::addCashbookEntry); } // "Add Cashbook Entry"
    QString addEntry() const { return text(Key::addEntry); } // "ADD ENTRY"
    QString addMember() const { return text(Key::addMember); } // "Add Member"
    QString addNew() const { return text(Key::addNew); } // "Add New"
    QString addNewCustomer() const { return text(Key::addNewCustomer); } // "Add New Customer"
    QString addNewItem() const { return text(Key::addNewItem); } // "Add New Item"
    QString addNewParty() const { return text(Key::addNewParty); } // "Add New Party"
    QString addNewSupplier() const { return text(Key::addNewSupplier); } // "Add New Supplier"
    QString addTeamMember() const { return text(Key::addTeamMember); } // "Invite Team Member"
    QString addToCart() const { return text(Key::addToCart); } // "Add to Cart"
    QString address() const { return text(Key::address); } // "Address"
    QString adminApprovalRequired() const { return text(Key::adminApprovalRequired); } // "Admin Approval Required"
    QString adminPinLabel() const { return text(Key::adminPinLabel); } // "Admin PIN"
    QString afterEntry() const { return text(Key::afterEntry); } // "After Entry"
    QString agingSubtitle() const { return text(Key::agingSubtitle); } // "Visualize active, slow-moving, and dormant stock buckets"
    QString aiScanBill() const { return text(Key::aiScanBill); } // "AI Scan Purchase Bill (Premium)"
    QString aiUgradeSoon() const { return text(Key::aiUgradeSoon); } // "AI Scanning is being upgraded. Check back soon!"
    QString all() const { return text(Key::all); } // "All"
    QString allDataWiped() const { return text(Key::allDataWiped); } // "All local data wiped."
    QString allItems() const { return text(Key::allItems); } // "All Categories"
    QString allowedCreditPeriod() const { return text(Key::allowedCreditPeriod); } // "Allowed Credit Period (Days)"
    QString alreadyHaveAccount() const { return text(Key::alreadyHaveAccount); } // "Already have an account? Login"
    QString amountRs() const { return text(Key::amountRs); } // "Amount (₹)"
    QString analyticsSubtitle() const { return text(Key::analyticsSubtitle); } // "Interactive charts for Sales, Profit, and Inventory trends"
    QString appearanceInvoiceDesc() const { return text(Key::appearanceInvoiceDesc); } // "These details will appear on all your generated PDF Invoices and Purchase Orders."
    QString attachPurchaseBill() const { return text(Key::attachPurchaseBill); } // "Attach Purchase Bill"
    QString auditLogsSubtitle() const { return text(Key::auditLogsSubtitle); } // "Detailed history of sensitive actions (Deletions, Returns, Edits)"
    QString authenticateToLogin() const { return text(Key::authenticateToLogin); } // "Please authenticate to login to Quillora"
    QString autoDueCalc() const { return text(Key::autoDueCalc); } // "Auto-calculates due dates for bills."
    QString b2bGstinLabel() const { return text(Key::b2bGstinLabel); } // "GSTIN (For B2B Auto-Sync)"
    QString backToAll() const { return text(Key::backToAll); } // "Back to All"
    QString balanceSheet() const { return text(Key::balanceSheet); } // "Balance Sheet"
    QString balanceSheetSubtitle() const { return text(Key::balanceSheetSubtitle); } // "Statement of assets, liabilities, and equity"
    QString balancesRecalculated() const { return text(Key::balancesRecalculated); } // "All balances recalculated successfully!"
    QString bankAccountNumber() const { return text(Key::bankAccountNumber); } // "Bank Account Number"
    QString bankDetailsForPayments() const { return text(Key::bankDetailsForPayments); } // "Bank Details (For Payments)"
    QString bankName() const { return text(Key::bankName); } // "Bank Name"
    QString bankTransfer() const { return text(Key::bankTransfer); } // "Bank Transfer"
    QString barcode() const { return text(Key::barcode); } // "Barcode"
    QString billAttachedCloud() const { return text(Key::billAttachedCloud); } // "Bill Attached (Cloud)"
    QString billNoExists() const { return text(Key::billNoExists); } // "This Bill Number already exists!"
    QString biometricDisabledText() const { return text(Key::biometricDisabledText); } // "Enable local biometric login"
    QString biometricEnabledText() const { return text(Key::biometricEnabledText); } // "Fingerprint/Face ID enabled"
    QString biometricLoginText() const { return text(Key::biometricLoginText); } // "Biometric Login"
    QString biometricNotAvailable() const { return text(Key::biometricNotAvailable); } // "Biometrics not available on this device"
    QString biometricNotEnabledLogin() const { return text(Key::biometricNotEnabledLogin); } // "Biometric login is not enabled. Please login normally and enable it in settings."
    QString branchName() const { return text(Key::branchName); } // "Branch Name"
    QString brightLightThemeSub() const { return text(Key::brightLightThemeSub); } // "Bright light theme"
    QString browseCategories() const { return text(Key::browseCategories); } // "Browse Categories"
    QString bulkDataImport() const { return text(Key::bulkDataImport); } // "Bulk Data Import (Excel)"
    QString businessIndustry() const { return text(Key::businessIndustry); } // "Business Industry"
    QString businessName() const { return text(Key::businessName); } // "Business Name"
    QString businessOperations() const { return text(Key::businessOperations); } // "Business Operations"
    QString businessOrYourName() const { return text(Key::businessOrYourName); } // "Business / Your Name"
    QString businessProfile() const { return text(Key::businessProfile); } // "Business Profile"
    QString businessProfileSaved() const { return text(Key::businessProfileSaved); } // "Business Profile Saved!"
    QString businessStateUt() const { return text(Key::businessStateUt); } // "Business State / UT"
    QString callAssistance() const { return text(Key::callAssistance); } // "Call for Assistance"
    QString cancel() const { return text(Key::cancel); } // "Cancel"
    QString cartEmpty() const { return text(Key::cartEmpty); } // "Cart is Empty"
    QString cash() const { return text(Key::cash); } // "Cash"
    QString cashCollectedDrawer() const { return text(Key::cashCollectedDrawer); } // "Cash Collected (Drawer)"
    QString cashbookAndLedger() const { return text(Key::cashbookAndLedger); } // "Cashbook & Ledger"
    QString category() const { return text(Key::category); } // "Category"
    QString centerBarcode() const { return text(Key::centerBarcode); } // "Center the barcode in the camera view to scan"
    QString cgst() const { return text(Key::cgst); } // "CGST"
    QString change() const { return text(Key::change); } // "Change"
    QString changeLogo() const { return text(Key::changeLogo); } // "Change Logo"
    QString changeSignature() const { return text(Key::changeSignature); } // "Change Signature"
    QString clear() const { return text(Key::clear); } // "Clear"
    QString close() const { return text(Key::close); } // "Close"
    QString closingStock() const { return text(Key::closingStock); } // "Closing Stock"
    QString companyDetails() const { return text(Key::companyDetails); } // "Company Details"
    QString confirm() const { return text(Key::confirm); } // "Confirm"
    QString confirmBill() const { return text(Key::confirmBill); } // "CONFIRM BILL"
    QString confirmReturn() const { return text(Key::confirmReturn); } // "Confirm Return"
    QString create() const { return text(Key::create); } // "Create"
    QString credentialsNotFound() const { return text(Key::credentialsNotFound); } // "Saved credentials not found. Please login manually."
    QString currency() const { return text(Key::currency); } // "Currency"
    QString currentBalance() const { return text(Key::currentBalance); } // "Current Balance"
    QString currentOutstanding() const { return text(Key::currentOutstanding); } // "Current Outstanding"
    QString customer() const { return text(Key::customer); } // "Customer"
    QString customers() const { return text(Key::customers); } // "Customers"
    QString darkMode() const { return text(Key::darkMode); } // "Dark Mode"
    QString dashboard() const { return text(Key::dashboard); } // "Dashboard"
    QString dataAndSupport() const { return text(Key::dataAndSupport); } // "Data & Support"
    QString date() const { return text(Key::date); } // "Date"
    QString daysDormant() const { return text(Key::daysDormant); } // "Days Dormant"
    QString deleteLabel() const { return text(Key::deleteLabel); } // "Delete"
    QString deleteAccountFinalDesc() const { return text(Key::deleteAccountFinalDesc); } // "Are you sure you want to do this for sure? Your cloud account and all synced data will be wiped forever from our servers."
    QString deleteAccountPermanentlyDesc() const { return text(Key::deleteAccountPermanentlyDesc); } // "CRITICAL: This will permanently delete your account and ALL your data from our servers. This cannot be undone."
    QString deleteAccountPermanentlyTitle() const { return text(Key::deleteAccountPermanentlyTitle); } // "Delete Your Account?"
    QString deletePermanently() const { return text(Key::deletePermanently); } // "DELETE PERMANENTLY"
    QString deleteTransactionQuestion() const { return text(Key::deleteTransactionQuestion); } // "Delete Transaction?"
    QString descriptionNarration() const { return text(Key::descriptionNarration); } // "Description / Narration"
    QString digitalSignatureStamp() const { return text(Key::digitalSignatureStamp); } // "Digital Signature / Stamp"
    QString discountExceedsWarning() const { return text(Key::discountExceedsWarning); } // "Discount exceeds 10%. Please enter Admin PIN to continue."
    QString displayedOnBillsDesc() const { return text(Key::displayedOnBillsDesc); } // "This will be displayed on your bills and invoices."
    QString done() const { return text(Key::done); } // "DONE"
    QString dormant() const { return text(Key::dormant); } // "Dormant"
    QString dormantGreaterThan90d() const { return text(Key::dormantGreaterThan90d); } // "Dormant (>90d)"
    QString dormantItems() const { return text(Key::dormantItems); } // "Dormant Items"
    QString dueDateRemindersFifo() const { return text(Key::dueDateRemindersFifo); } // "Due Date Reminders (FIFO)"
    QString dueRemindersFifo() const { return text(Key::dueRemindersFifo); } // "Due Reminders (FIFO)"
    QString dueRemindersSubtitle() const { return text(Key::dueRemindersSubtitle); } // "Track unpaid bills and pending dues by their due dates"
    QString edit() const { return text(Key::edit); } // "Edit"
    QString editItem() const { return text(Key::editItem); } // "Edit Item"
    QString editParty() const { return text(Key::editParty); } // "Edit Party"
    QString editPurchaseBill() const { return text(Key::editPurchaseBill); } // "Edit Purchase Bill"
    QString editSaleBill() const { return text(Key::editSaleBill); } // "Edit Sale Bill"
    QString email() const { return text(Key::email); } // "Email"
    QString emailOrUserId() const { return text(Key::emailOrUserId); } // "Email / User ID"
    QString emailSupport() const { return text(Key::emailSupport); } // "Email Support"
    QString enableGstBilling() const { return text(Key::enableGstBilling); } // "Enable GST Billing"
    QString enterBillNo() const { return text(Key::enterBillNo); } // "Please enter a Bill Number"
    QString enterItemName() const { return text(Key::enterItemName); } // "Please enter Item Name"
    QString excessItcMessage() const { return text(Key::excessItcMessage); } // "You have excess Input Tax Credit (ITC)."
    QString exchangeRate() const { return text(Key::exchangeRate); } // "Exchange Rate"
    QString expense() const { return text(Key::expense); } // "Expense"
    QString expenses() const { return text(Key::expenses); } // "Expenses"
    QString exportToExcel() const { return text(Key::exportToExcel); } // "Export to Excel"
    QString eyeFriendlyDarkSub() const { return text(Key::eyeFriendlyDarkSub); } // "Eye-friendly dark theme"
    QString filtering() const { return text(Key::filtering); } // "Filtering"
    QString finalBalance() const { return text(Key::finalBalance); } // "Final Balance"
    QString finalConfirmation() const { return text(Key::finalConfirmation); } // "Final Confirmation"
    QString finalSecurityCheck() const { return text(Key::finalSecurityCheck); } // "Final Security Check"
    QString finalizePurchase() const { return text(Key::finalizePurchase); } // "Finalize Purchase"
    QString finalizeSale() const { return text(Key::finalizeSale); } // "Finalize Sale"
    QString financialReports() const { return text(Key::financialReports); } // "Financial Reports"
    QString financialReportsHub() const { return text(Key::financialReportsHub); } // "Financial Reports Hub"
    QString foreignTotal() const { return text(Key::foreignTotal); } // "Foreign Total"
    QString fullAddress() const { return text(Key::fullAddress); } // "Full Address"
    QString general() const { return text(Key::general); } // "General"
    QString globalDiscount() const { return text(Key::globalDiscount); } // "Global Discount"
    QString grossAmount() const { return text(Key::grossAmount); } // "Gross Amount"
    QString grossItemsTotal() const { return text(Key::grossItemsTotal); } // "Gross Items Total"
    QString gstBillingDesc() const { return text(Key::gstBillingDesc); } // "Disable this if you don't need to add tax to your bills"
    QString gstSummaryTaxReport() const { return text(Key::gstSummaryTaxReport); } // "GST Summary (Tax Report)"
    QString gstTaxSummary() const { return text(Key::gstTaxSummary); } // "GST / Tax Summary"
    QString gstTaxSummarySubtitle() const { return text(Key::gstTaxSummarySubtitle); } // "Aggregate CGST, SGST, and IGST components for sales and purchases"
    QString gstinLengthError() const { return text(Key::gstinLengthError); } // "GSTIN must be 15 digits"
    QString gstinTaxId() const { return text(Key::gstinTaxId); } // "GSTIN / Tax ID"
    QString helpB2B() const { return text(Key::helpB2B); } // "Required if you want to push bills to this party via B2B."
    QString hidePassword() const { return text(Key::hidePassword); } // "Hide Password"
    QString howCanWeHelp() const { return text(Key::howCanWeHelp); } // "How can we help you?"
    QString hsnSacCode() const { return text(Key::hsnSacCode); } // "HSN / SAC Code"
    QString hsnTaxRequired() const { return text(Key::hsnTaxRequired); } // "HSN Code is compulsory when Tax Rate is specified."
    QString ifscCode() const { return text(Key::ifscCode); } // "IFSC Code"
    QString igst() const { return text(Key::igst); } // "IGST"
    QString inStock() const { return text(Key::inStock); } // "In Stock"
    QString income() const { return text(Key::income); } // "Income"
    QString invalidPin() const { return text(Key::invalidPin); } // "Invalid PIN!"
    QString inventory() const { return text(Key::inventory); } // "Inventory"
    QString inventoryAging() const { return text(Key::inventoryAging); } // "Inventory Aging"
    QString inventoryAgingAnalysis() const { return text(Key::inventoryAgingAnalysis); } // "Inventory Aging Analysis"
    QString inventoryAgingIcon() const { return text(Key::inventoryAgingIcon); } // "Inventory Aging 📊"
    QString inward() const { return text(Key::inward); } // "Inward"
    QString inwardSuppliesPurchases() const { return text(Key::inwardSuppliesPurchases); } // "INWARD SUPPLIES (PURCHASES)"
    QString itemName() const { return text(Key::itemName); } // "Item Name"
    QString itemStockLedger() const { return text(Key::itemStockLedger); } // "Item Stock Ledger"
    QString itemStockLedgerSubtitle() const { return text(Key::itemStockLedgerSubtitle); } // "Detailed movement history for a specific inventory item"
    QString language() const { return text(Key::language); } // "Language"
    QString lastPurchaseRate() const { return text(Key::lastPurchaseRate); } // "Last Purchase Rate"
    QString lastSixMonthsPerformance() const { return text(Key::lastSixMonthsPerformance); } // "Last 6 months Performance"
    QString lifeTimeSummary() const { return text(Key::lifeTimeSummary); } // "Life-time Summary"
    QString linkToPartyOptional() const { return text(Key::linkToPartyOptional); } // "Link to Party (Optional)"
    QString liveCloudSync() const { return text(Key::liveCloudSync); } // "Live Cloud Sync (Active)"
    QString liveSyncInfo() const { return text(Key::liveSyncInfo); } // "Your data is automatically synced to the cloud in real-time."
    QString loading() const { return text(Key::loading); } // "Loading..."
    QString logFirstEntry() const { return text(Key::logFirstEntry); } // "Log First Entry"
    QString login() const { return text(Key::login); } // "Login"
    QString loginWithBiometrics() const { return text(Key::loginWithBiometrics); } // "Login with Biometrics"
    QString logout() const { return text(Key::logout); } // "Logout"
    QString lowStockAlert() const { return text(Key::lowStockAlert); } // "Items are Low in Stock!"
    QString lowStockSub() const { return text(Key::lowStockSub); } // "Reorder these items to maintain inventory."
    QString manageTeam() const { return text(Key::manageTeam); } // "Manage Team"
    QString marketingCorner() const { return text(Key::marketingCorner); } // "Marketing Corner"
    QString messageWhatsApp() const { return text(Key::messageWhatsApp); } // "Message on WhatsApp"
    QString minStockAlertLevel() const { return text(Key::minStockAlertLevel); } // "Min Stock Alert Level (Reorder Point)"
    QString mobileNumber() const { return text(Key::mobileNumber); } // "Mobile Number"
    QString moneyIn() const { return text(Key::moneyIn); } // "MONEY IN"
    QString moneyOut() const { return text(Key::moneyOut); } // "MONEY OUT"
    QString monthly() const { return text(Key::monthly); } // "Monthly"
    QString monthlyOverview() const { return text(Key::monthlyOverview); } // "Monthly Overview"
    QString more() const { return text(Key::more); } // "More"
    QString myBusinesses() const { return text(Key::myBusinesses); } // "My Businesses"
    QString name() const { return text(Key::name); } // "Name"
    QString nameRequired() const { return text(Key::nameRequired); } // "Name is required"
    QString needWorkspaceSignUp() const { return text(Key::needWorkspaceSignUp); } // "Need a workspace? Sign Up"
    QString netGstPayable() const { return text(Key::netGstPayable); } // "Net GST Payable (Sales - Input Credit)"
    QString netPayable() const { return text(Key::netPayable); } // "Net Payable"
    QString netProfit() const { return text(Key::netProfit); } // "Net Profit"
    QString newCustomer() const { return text(Key::newCustomer); } // "New Customer"
    QString newItem() const { return text(Key::newItem); } // "New Item"
    QString newPurchase() const { return text(Key::newPurchase); } // "New Purchase"
    QString newSale() const { return text(Key::newSale); } // "New Sale"
    QString newSaleBill() const { return text(Key::newSaleBill); } // "New Sale Bill"
    QString newSupplier() const { return text(Key::newSupplier); } // "New Supplier"
    QString noBusinessesFoundCreateFirst() const { return text(Key::noBusinessesFoundCreateFirst); } // "No businesses found. Please create a business first."
    QString noCashbookEntries() const { return text(Key::noCashbookEntries); } // "No cashbook entries yet"
    QString noCategory() const { return text(Key::noCategory); } // "-- No Category --"
    QString noContact() const { return text(Key::noContact); } // "No contact"
    QString noDataFound() const { return text(Key::noDataFound); } // "No data found"
    QString noDueDateSet() const { return text(Key::noDueDateSet); } // "No Due Date Set"
    QString noItemsInCategory() const { return text(Key::noItemsInCategory); } // "No items in this category."
    QString noItemsSubCategories() const { return text(Key::noItemsSubCategories); } // "No items or sub-categories"
    QString noMatchingBills() const { return text(Key::noMatchingBills); } // "No matching bills found"
    QString noMatchingItems() const { return text(Key::noMatchingItems); } // "No matching items found."
    QString noMovementHistory() const { return text(Key::noMovementHistory); } // "No movement history for this item."
    QString noName() const { return text(Key::noName); } // "No Name"
    QString noOneFound() const { return text(Key::noOneFound); } // "No one found"
    QString noPartiesFound() const { return text(Key::noPartiesFound); } // "No parties found"
    QString noPartyGeneral() const { return text(Key::noPartyGeneral); } // "-- No Party (General) --"
    QString noPendingDues() const { return text(Key::noPendingDues); } // "No pending dues found."
    QString noSalesRecorded() const { return text(Key::noSalesRecorded); } // "No sales recorded yet."
    QString noSecurityEvents() const { return text(Key::noSecurityEvents); } // "No security events recorded yet."
    QString noTeamMembers() const { return text(Key::noTeamMembers); } // "No team members added yet."
    QString noTransactionsFound() const { return text(Key::noTransactionsFound); } // "No transactions found"
    QString ok() const { return text(Key::ok); } // "OK"
    QString onlineCollectedBank() const { return text(Key::onlineCollectedBank); } // "Online Collected (Bank)"
    QString onlineUpi() const { return text(Key::onlineUpi); } // "Online/UPI"
    QString openingBalance() const { return text(Key::openingBalance); } // "Opening Balance"
    QString openingStock() const { return text(Key::openingStock); } // "Opening Stock"
    QString optional() const { return text(Key::optional); } // "Optional"
    QString outward() const { return text(Key::outward); } // "Outward"
    QString outwardSuppliesSales() const { return text(Key::outwardSuppliesSales); } // "OUTWARD SUPPLIES (SALES)"
    QString overdue() const { return text(Key::overdue); } // "OVERDUE"
    QString overdueWarning() const { return text(Key::overdueWarning); } // "Warning: This customer has overdue bills!"
    QString parties() const { return text(Key::parties); } // "Parties"
    QString partyLedger() const { return text(Key::partyLedger); } // "Party Ledger"
    QString partyLedgerSubtitle() const { return text(Key::partyLedgerSubtitle); } // "Detailed statement of account for a specific customer or supplier"
    QString partyName() const { return text(Key::partyName); } // "Party Name"
    QString partySummary() const { return text(Key::partySummary); } // "Party Summary"
    QString partySummaryReport() const { return text(Key::partySummaryReport); } // "Party Summary Report"
    QString partySummarySubtitle() const { return text(Key::partySummarySubtitle); } // "Overview of total sales, purchases, and payments for all parties"
    QString password() const { return text(Key::password); } // "Password"
    QString payable() const { return text(Key::payable); } // "Payable"
    QString paymentMode() const { return text(Key::paymentMode); } // "Payment Mode"
    QString pendingB2bInwards() const { return text(Key::pendingB2bInwards); } // "Pending B2B Inwards"
    QString pendingB2bInwardsSubtitle() const { return text(Key::pendingB2bInwardsSubtitle); } // "Review and accept purchase bills from other suppliers"
    QString permanentlyDeleteAccountDescFooter() const { return text(Key::permanentlyDeleteAccountDescFooter); } // "Wipe everything from local and cloud forever"
    QString permanentlyDeleteAccountTitleHeader() const { return text(Key::permanentlyDeleteAccountTitleHeader); } // "Permanently Delete Account"
    QString permissionsUpdatedSuccess() const { return text(Key::permissionsUpdatedSuccess); } // "Permissions updated successfully"
    QString phoneNumber() const { return text(Key::phoneNumber); } // "Phone Number"
    QString pickGeneralCategory() const { return text(Key::pickGeneralCategory); } // "OR Pick General Category"
    QString pickImageGallery() const { return text(Key::pickImageGallery); } // "Pick Image (Gallery)"
    QString pleaseSelectParty() const { return text(Key::pleaseSelectParty); } // "Please select a party"
    QString preferences() const { return text(Key::preferences); } // "Preferences"
    QString pricesIncludeTax() const { return text(Key::pricesIncludeTax); } // "Prices Include Tax (Inclusive)"
    QString printReceiptA4() const { return text(Key::printReceiptA4); } // "Print Receipt (A4)"
    QString printedOnSaleBillsDesc() const { return text(Key::printedOnSaleBillsDesc); } // "These details will be printed on your Sale Bills for customer payments."
    QString privacyPolicy() const { return text(Key::privacyPolicy); } // "Privacy Policy"
    QString processReturn() const { return text(Key::processReturn); } // "Process Return"
    QString productCategories() const { return text(Key::productCategories); } // "Product Categories"
    QString profitAndLossDashboard() const { return text(Key::profitAndLossDashboard); } // "Profit & Loss Dashboard"
    QString profitK() const { return text(Key::profitK); } // "Profit (k)"
    QString profitLoss() const { return text(Key::profitLoss); } // "Profit & Loss"
    QString profitLossSubtitle() const { return text(Key::profitLossSubtitle); } // "Income and Expense summary with Gross & Net profit"
    QString purchaseReturns() const { return text(Key::purchaseReturns); } // "Purchase Returns"
    QString purchases() const { return text(Key::purchases); } // "Purchases"
    QString quickAddItemCategory() const { return text(Key::quickAddItemCategory); } // "Quick add item to this category"
    QString quilloraSettings() const { return text(Key::quilloraSettings); } // "Quillora Settings"
    QString rateWithSymbol() const { return text(Key::rateWithSymbol); } // "Rate (₹)"
    QString recalculateAllBalances() const { return text(Key::recalculateAllBalances); } // "Recalculate All Balances"
    QString receivable() const { return text(Key::receivable); } // "Receivable"
    QString registerPurchase() const { return text(Key::registerPurchase); } // "Register Purchase"
    QString remainingBalance() const { return text(Key::remainingBalance); } // "Remaining Balance"
    QString requiredField() const { return text(Key::requiredField); } // "Required"
    QString restoringWorkspace() const { return text(Key::restoringWorkspace); } // "Restoring your workspace..."
    QString returnLabel() const { return text(Key::returnLabel); } // "RETURN"
    QString returns() const { return text(Key::returns); } // "Returns"
    QString saleBillNo() const { return text(Key::saleBillNo); } // "Sale Bill No"
    QString saleReturns() const { return text(Key::saleReturns); } // "Sale Returns"
    QString sales() const { return text(Key::sales); } // "Sales"
    QString salesK() const { return text(Key::salesK); } // "Sales (k)"
    QString salesProfitTrend() const { return text(Key::salesProfitTrend); } // "Sales & Profit Trend"
    QString save() const { return text(Key::save); } // "Save"
    QString saveAndContinue() const { return text(Key::saveAndContinue); } // "Save & Continue"
    QString saveEntry() const { return text(Key::saveEntry); } // "SAVE ENTRY"
    QString saveFailed() const { return text(Key::saveFailed); } // "Save Failed"
    QString saving() const { return text(Key::saving); } // "Saving..."
    QString scanBarcode() const { return text(Key::scanBarcode); } // "Scan Barcode"
    QString search() const { return text(Key::search); } // "Search"
    QString searchBillParty() const { return text(Key::searchBillParty); } // "Search by Bill No or Party Name..."
    QString searchByItemOrCategory() const { return text(Key::searchByItemOrCategory); } // "Search by Item Name or Category..."
    QString searchHint() const { return text(Key::searchHint); } // "Search..."
    QString searchItemsHint() const { return text(Key::searchItemsHint); } // "Search Items (e.g. T-Shirt, Jeans)"
    QString searchParty() const { return text(Key::searchParty); } // "Search Party..."
    QString searchPartyName() const { return text(Key::searchPartyName); } // "Search Party Name..."
    QString securityAuditLogs() const { return text(Key::securityAuditLogs); } // "Security Audit Logs"
    QString seedDemoData() const { return text(Key::seedDemoData); } // "Seed Demo Data"
    QString selectCategoriesSellDesc() const { return text(Key::selectCategoriesSellDesc); } // "Select categories you sell. We'll use these for your inventory."
    QString selectCategory() const { return text(Key::selectCategory); } // "Select Category"
    QString selectFilePdf() const { return text(Key::selectFilePdf); } // "Select File (PDF/Doc)"
    QString selectItem() const { return text(Key::selectItem); } // "Select Item"
    QString selectItemLedger() const { return text(Key::selectItemLedger); } // "Select an item to view stock ledger"
    QString selectLanguage() const { return text(Key::selectLanguage); } // "Select Language"
    QString selectPartyLedger() const { return text(Key::selectPartyLedger); } // "Select Party Ledger"
    QString selectPurchaseBill() const { return text(Key::selectPurchaseBill); } // "Select Purchase Bill"
    QString selectSaleBill() const { return text(Key::selectSaleBill); } // "Select Sale Bill"
    QString sellingRate() const { return text(Key::sellingRate); } // "Selling Rate"
    QString setDueDate() const { return text(Key::setDueDate); } // "Set Due Date"
    QString sgst() const { return text(Key::sgst); } // "SGST"
    QString showPassword() const { return text(Key::showPassword); } // "Show Password"
    QString signUp() const { return text(Key::signUp); } // "Sign Up"
    QString skipTagging() const { return text(Key::skipTagging); } // "Skip Tagging"
    QString slow() const { return text(Key::slow); } // "Slow"
    QString slow30To90d() const { return text(Key::slow30To90d); } // "Slow (30-90d)"
    QString slowMovingItems() const { return text(Key::slowMovingItems); } // "Slow-Moving Items"
    QString stateUt() const { return text(Key::stateUt); } // "State / UT"
    QString statsCalculationInfo() const { return text(Key::statsCalculationInfo); } // "These stats are calculated from your local sales data. Sync to the backend to secure your business records."
    QString storeLedgerStockSummary() const { return text(Key::storeLedgerStockSummary); } // "Store Ledger (Stock Summary)"
    QString storeLedgerSubtitle() const { return text(Key::storeLedgerSubtitle); } // "View opening, outward, and closing stock for all items"
    QString supplier() const { return text(Key::supplier); } // "Supplier"
    QString supplierBillNoRequired() const { return text(Key::supplierBillNoRequired); } // "Supplier Bill No (Required)"
    QString suppliers() const { return text(Key::suppliers); } // "Suppliers"
    QString supportDescription() const { return text(Key::supportDescription); } // "Our team is available to assist you with any technical issues or feedback regarding Quillora."
    QString supportFeedback() const { return text(Key::supportFeedback); } // "Support & Feedback"
    QString switchBusinesses() const { return text(Key::switchBusinesses); } // "Switch Businesses"
    QString syncBalancesSuccess() const { return text(Key::syncBalancesSuccess); } // "All balances synchronized with ledger history."
    QString syncBalancesTooltip() const { return text(Key::syncBalancesTooltip); } // "Sync balances with ledger history"
    QString takePhotoCamera() const { return text(Key::takePhotoCamera); } // "Take Photo (Camera)"
    QString taxHsnRequired() const { return text(Key::taxHsnRequired); } // "Tax Rate is compulsory when HSN Code is provided."
    QString taxInclusiveLockedDesc() const { return text(Key::taxInclusiveLockedDesc); } // "Locked: Cannot change tax mode after setup to prevent data corruption."
    QString taxInclusiveOnDesc() const { return text(Key::taxInclusiveOnDesc); } // "Turn on if your item rates already include GST."
    QString taxRate() const { return text(Key::taxRate); } // "Tax Rate (%)"
    QString taxableValue() const { return text(Key::taxableValue); } // "Taxable Value"
    QString teamManagement() const { return text(Key::teamManagement); } // "Team Management"
    QString teamMemberCreatedSuccess() const { return text(Key::teamMemberCreatedSuccess); } // "Team member created successfully"
    QString termsConditions() const { return text(Key::termsConditions); } // "Terms & Conditions"
    QString thermalPreview() const { return text(Key::thermalPreview); } // "Thermal Preview"
    QString thermalPrint() const { return text(Key::thermalPrint); } // "Thermal Print"
    QString toGet() const { return text(Key::toGet); } // "To Get"
    QString toPay() const { return text(Key::toPay); } // "To Pay"
    QString today() const { return text(Key::today); } // "Today"
    QString todaysCollections() const { return text(Key::todaysCollections); } // "🔔 Today's Collections"
    QString toolsAndGrowth() const { return text(Key::toolsAndGrowth); } // "Tools & Growth"
    QString topSellingItems() const { return text(Key::topSellingItems); } // "Top Selling Items"
    QString totalAmount() const { return text(Key::totalAmount); } // "Total Amount"
    QString totalExpenses() const { return text(Key::totalExpenses); } // "Total Expenses"
    QString totalGst() const { return text(Key::totalGst); } // "Total GST"
    QString totalIncomeSales() const { return text(Key::totalIncomeSales); } // "Total Income (Sales)"
    QString totalPaid() const { return text(Key::totalPaid); } // "Total Paid"
    QString totalPurchases() const { return text(Key::totalPurchases); } // "Total Purchases"
    QString totalReceived() const { return text(Key::totalReceived); } // "Total Received"
    QString totalSales() const { return text(Key::totalSales); } // "Total Sales"
    QString totalTax() const { return text(Key::totalTax); } // "Total Tax"
    QString transactionDeletedSuccess() const { return text(Key::transactionDeletedSuccess); } // "Transaction deleted successfully"
    QString transactionHistory() const { return text(Key::transactionHistory); } // "Transaction History"
    QString trialBalance() const { return text(Key::trialBalance); } // "Trial Balance"
    QString trialBalanceSubtitle() const { return text(Key::trialBalanceSubtitle); } // "Summary of all ledger balances (Debit vs Credit)"
    QString ultimateBillingSoftware() const { return text(Key::ultimateBillingSoftware); } // "The Ultimate Velmora Software"
    QString unit() const { return text(Key::unit); } // "Unit"
    QString unknown() const { return text(Key::unknown); } // "Unknown"
    QString unknownParty() const { return text(Key::unknownParty); } // "Unknown Party"
    QString unnamedBusiness() const { return text(Key::unnamedBusiness); } // "Unnamed Business"
    QString update() const { return text(Key::update); } // "Update"
    QString upiId() const { return text(Key::upiId); } // "UPI ID (for payments)"
    QString uploadAttachVendorBill() const { return text(Key::uploadAttachVendorBill); } // "Upload/Attach Vendor Bill (Optional)"
    QString uploadSignatureStamp() const { return text(Key::uploadSignatureStamp); } // "Upload Signature/Stamp"
    QString userAgreement() const { return text(Key::userAgreement); } // "User Agreement"
    QString verify() const { return text(Key::verify); } // "Verify"
    QString viewAttachedBill() const { return text(Key::viewAttachedBill); } // "View Attached Bill"
    QString viewReport() const { return text(Key::viewReport); } // "View Report"
    QString visualAnalytics() const { return text(Key::visualAnalytics); } // "Visual Analytics Dashboard"
    QString whatsappNumber() const { return text(Key::whatsappNumber); } // "WhatsApp Number"
    QString wipeData() const { return text(Key::wipeData); } // "Wipe Data"
    QString wipeDataDesc() const { return text(Key::wipeDataDesc); } // "This will delete all your local items, parties, and transactions. Your account will remain active."
    QString wipeDataFinalDesc() const { return text(Key::wipeDataFinalDesc); } // "Are you sure you want to do this for sure? All your local data will be deleted from this device and this action is irreversible."
    QString wipeDataTitle() const { return text(Key::wipeDataTitle); } // "Wipe All Local Data?"
    QString wipeLocalDataDescFooter() const { return text(Key::wipeLocalDataDescFooter); } // "Clear all bills, items, and parties from this device"
    QString wipeLocalDataTitleHeader() const { return text(Key::wipeLocalDataTitleHeader); } // "Wipe All Local Data"
    QString yesDeleteForever() const { return text(Key::yesDeleteForever); } // "Yes, Delete Account Forever"
    QString yesWipe() const { return text(Key::yesWipe); } // "Yes, Wipe Everything"

    // Messages with arguments: the same pieces in every language.
    QString advancePaymentFrom(const QString& party) const; // "Advance/Payment from " + party
    QString advancePaymentTo(const QString& party) const; // "Advance/Payment to " + party
    QString appVersion(const QString& version) const; // "App Version: " + version
    QString assignBusinessesTo(const QString& memberName) const; // "Assign Businesses to " + memberName
    QString billAttached(const QString& fileName) const; // "Bill Attached: " + fileName
    QString billDate(const QString& dateText) const; // "Bill Date: " + dateText
    QString couldNotLaunch(const QString& target) const; // "Could not launch " + target
    QString deleteTransactionConfirm(const QString& billNumber) const; // "Are you sure you want to delete bill " + billNumber + "? This will revert stock and party balance."
    QString dueDateWithDate(const QString& dateText) const; // "Due Date: " + dateText
    QString errorBusinessProfileSetup(const QString& error) const; // "Error: " + error + "\n\n" + "Please ensure your business profile is set up correctly."
    QString errorPickingAttachment(const QString& error) const; // "Error picking attachment: " + error
    QString failedToDeleteTransaction(const QString& error) const; // "Failed to delete transaction: " + error
    QString failedToProcessReturn(const QString& error) const; // "Failed to process return: " + error
    QString failedToRestoreCloudData(const QString& error) const; // "Failed to restore cloud data: " + error
    QString gstinPrefixError(const QString& stateCode, const QString& stateName) const; // "GSTIN must start with " + stateCode + " for " + stateName
    QString itemDiscountWithSymbol(const QString& symbol) const; // "Item Discount (" + symbol + ")"
    QString periodWithDates(const QString& start, const QString& end) const; // "Period: " + start + " - " + end
    QString processReturnConfirm(const QString& billNumber) const; // "This will create a new return entry for bill " + billNumber + " and adjust stock/balance accordingly. Continue?"
    QString quantityWithUnit(const QString& unitName) const; // "Quantity (" + unitName + ")"
    QString referenceLinkedTo(const QString& billNumber) const; // "Reference: Linked to Bill #" + billNumber
    QString returnProcessedSuccess(const QString& returnKind) const; // returnKind + " processed successfully!"
    QString setQuantityFor(const QString& item) const; // "Set Quantity for " + item
    QString sold(const QString& quantity) const; // quantity + " Sold"
    QString stockWithUnit(const QString& stock, const QString& unitName) const; // "Stock: " + stock + " " + unitName
    QString switchedTo(const QString& business) const; // "Switched to " + business
    QString totalItemsAnalyzed(const QString& count) const; // "Total Items analyzed: " + count

private:
    explicit AppLocalizations(int language);

    // The table of one language: for each key a pointer to its own text or to the English one.
    static const QString* const* textsOf(int language);

    int _language;
    const QString* const* _texts;
};
