-- Base schema of a company database: the tables that exist before the first upgrade step
-- runs. The upgrade steps add to these tables and create the rest, so every table here keeps
-- the shape those steps expect (columns they place others after, columns they change).
--
-- Conventions: int(11) ids, double amounts, set('Y','N') switches, InnoDB throughout so that a
-- document saves whole or not at all.
--
-- A table marked "inferred" has no written definition: its columns and types were worked out
-- from the statements that read and write it, so their lengths and defaults are our choice.
-- Unmarked tables follow a definition given by their callers or their mirror tables.

CREATE TABLE IF NOT EXISTS `a_options` (
  `OP_Var` varchar(100) NOT NULL DEFAULT '',
  `OP_Value` text,
  PRIMARY KEY (`OP_Var`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `acc_account` ( -- inferred
  `Acc_Id` int(11) NOT NULL AUTO_INCREMENT,
  `Acc_Type` int(11) NOT NULL DEFAULT 0,
  `acc_r_id` int(11) NOT NULL DEFAULT 0,
  `Acc_Code` varchar(255) NOT NULL DEFAULT '',
  `Acc_Name` varchar(255) NOT NULL DEFAULT '',
  `Acc_ename` varchar(255) NOT NULL DEFAULT '',
  `cur_id` int(11) NOT NULL DEFAULT 0,
  `Acc_IsFreez` set('Y','N') NOT NULL DEFAULT 'N',
  `Acc_FatherAcc` int(11) NOT NULL DEFAULT 0,
  `Acc_direct` int(11) NOT NULL DEFAULT 0,
  `acc_alertdirc` int(11) NOT NULL DEFAULT 0,
  `acc_maxval` double NOT NULL DEFAULT 0,
  `Acc_FinalAcc` int(11) NOT NULL DEFAULT 0,
  -- Summaries of the posted journal lines of the account and its sub-tree: debit side, credit
  -- side (0 or negative) and their sum, kept by triggers on acc_moneymoves and acc_bonds (see
  -- the stored account balances in company_routines.sql); no writer sets them itself.
  `acc_madeanBal` double NOT NULL DEFAULT 0,
  `acc_daenBal` double NOT NULL DEFAULT 0,
  `Acc_Balance` double NOT NULL DEFAULT 0,
  `Acc_UId` int(11) NOT NULL DEFAULT 0,
  `Acc_Sons` int(11) NOT NULL DEFAULT 0,
  `per_level` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Acc_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `acc_bonds` ( -- inferred
  `Bn_Id` int(11) NOT NULL AUTO_INCREMENT,
  `Bn_Type` int(11) NOT NULL DEFAULT 0,
  `Bn_Origin` int(11) NOT NULL DEFAULT 0,
  `Bn_Date` date DEFAULT NULL,
  `Bn_Note` text,
  `Bn_CTime` datetime DEFAULT NULL,
  `Bn_UserId` int(11) NOT NULL DEFAULT 0,
  `Cur_Id` int(11) NOT NULL DEFAULT 0,
  `Cur_Equal` double NOT NULL DEFAULT 1,
  `Bn_Orgin2` int(11) NOT NULL DEFAULT 0,
  `Bn_OrginId` int(11) NOT NULL DEFAULT 0,
  `bond_r_id` int(11) NOT NULL DEFAULT 0,
  `Bond_Type_ID` int(11) NOT NULL DEFAULT 0,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `bn_brid` int(11) NOT NULL DEFAULT 0, -- inferred
  `bn_effectaccs` set('Y','N') NOT NULL DEFAULT 'Y', -- inferred
  PRIMARY KEY (`Bn_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `acc_conformity` ( -- inferred
  `con_id` int(11) NOT NULL AUTO_INCREMENT,
  `con_bondid` int(11) NOT NULL DEFAULT 0,
  `con_accid` int(11) NOT NULL DEFAULT 0,
  `Con_Uid` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`con_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `acc_costcenter` ( -- inferred
  `CC_Id` int(11) NOT NULL AUTO_INCREMENT,
  `cc_Code` varchar(255) NOT NULL DEFAULT '',
  `CC_Name` varchar(255) NOT NULL DEFAULT '',
  `cc_Fatherid` int(11) NOT NULL DEFAULT 0,
  `CC_UId` int(11) NOT NULL DEFAULT 0,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `CC_Note` text,
  `CC_Project_ID` int(11) NOT NULL DEFAULT 0,
  `CC_CTime` datetime DEFAULT NULL,
  PRIMARY KEY (`CC_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- One row per series of document numbers that sessions draw at once: a save locks its row
-- (SELECT ... FOR UPDATE) before it reads the largest number, so that the number stays its own
-- until it commits, even while the numbered table is still empty.
CREATE TABLE IF NOT EXISTS `acc_numbering_locks` (
  `lock_name` varchar(50) NOT NULL,
  PRIMARY KEY (`lock_name`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;
INSERT IGNORE INTO `acc_numbering_locks` (`lock_name`) VALUES ('acc_bonds'), ('acc_balances'), ('acc_codes');

CREATE TABLE IF NOT EXISTS `acc_moneymoves` ( -- inferred
  `MM_Id` int(11) NOT NULL AUTO_INCREMENT,
  `Client_accid` int(11) NOT NULL DEFAULT 0,
  `MM_Acc_Id` int(11) NOT NULL DEFAULT 0,
  `MM_Bn_Id` int(11) NOT NULL DEFAULT 0,
  `cur_equal` double NOT NULL DEFAULT 1,
  `cur_id` int(11) NOT NULL DEFAULT 0,
  `MM_RAcc_Id` int(11) NOT NULL DEFAULT 0,
  `MM_CC` int(11) NOT NULL DEFAULT 0,
  `MM_Val` double NOT NULL DEFAULT 0,
  `mm_r_id` varchar(50) NOT NULL DEFAULT '',
  `mm_Date` date DEFAULT NULL,
  `MM_Note` text,
  `MM_BD_ID` int(11) NOT NULL DEFAULT 0,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `m_amount` double NOT NULL DEFAULT 0,
  `IS_Basic` set('Y','N') NOT NULL DEFAULT 'N',
  PRIMARY KEY (`MM_Id`),
  KEY `MM_Bn_Id` (`MM_Bn_Id`),
  KEY `MM_Acc_Id` (`MM_Acc_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `acc_sons` ( -- inferred
  `accson_id` int(11) NOT NULL AUTO_INCREMENT,
  `Acc_Per` double NOT NULL DEFAULT 0,
  `Acc_Id` int(11) NOT NULL DEFAULT 0,
  `Acc_FId` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`accson_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `activety` ( -- inferred
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `User_Num` int(11) NOT NULL DEFAULT 0,
  `Window_Num` int(11) NOT NULL DEFAULT 0,
  `Activety_Type` int(11) NOT NULL DEFAULT 0,
  `Activety_Date` date DEFAULT NULL,
  `Activety_Time` time DEFAULT NULL,
  `Commits` text,
  `Notes` blob,
  `Notes2` blob,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `add_tb` ( -- inferred
  `Addtb_id` int(11) NOT NULL AUTO_INCREMENT,
  `Bill_id` int(11) NOT NULL DEFAULT 0,
  `Person_num` double NOT NULL DEFAULT 0,
  `orcst_person` double NOT NULL DEFAULT 0,
  `orcst_tb` varchar(255) NOT NULL DEFAULT '',
  `opentb_person` double NOT NULL DEFAULT 0,
  `section_tax` double NOT NULL DEFAULT 0,
  `Nomainclasstax` double NOT NULL DEFAULT 0,
  `bill_tax` double NOT NULL DEFAULT 0,
  `discount_val` double NOT NULL DEFAULT 0,
  `garcon_id` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Addtb_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `asset_operation` ( -- inferred
  `Asset_OpId` int(11) NOT NULL AUTO_INCREMENT,
  `Ass_id` int(11) NOT NULL DEFAULT 0,
  `Acc_Id` int(11) NOT NULL DEFAULT 0,
  `Asset_Optype` int(11) NOT NULL DEFAULT 0,
  `Asset_OpVal` double NOT NULL DEFAULT 0,
  `Cur_Equal` double NOT NULL DEFAULT 1,
  `Asset_OpDate` date DEFAULT NULL,
  PRIMARY KEY (`Asset_OpId`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `assets` ( -- inferred
  `Ass_Id` int(11) NOT NULL AUTO_INCREMENT,
  `Ass_Name` varchar(255) NOT NULL DEFAULT '',
  `Ass_Name2` varchar(255) NOT NULL DEFAULT '',
  `AC_Id` int(11) NOT NULL DEFAULT 0,
  `Curr_ID` int(11) NOT NULL DEFAULT 0,
  `Ass_Value` double NOT NULL DEFAULT 0,
  `Ass_BookValue` double NOT NULL DEFAULT 0,
  `Ass_Detail` blob,
  `current_add_to_ass` double NOT NULL DEFAULT 0, -- inferred
  `current_exclussion` double NOT NULL DEFAULT 0, -- inferred
  `current_dep` double NOT NULL DEFAULT 0, -- inferred
  `current_maintainance` double NOT NULL DEFAULT 0, -- inferred
  `per_level` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Ass_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `assets_class` ( -- inferred
  `AC_Id` int(11) NOT NULL AUTO_INCREMENT,
  `AC_Name` varchar(255) NOT NULL DEFAULT '',
  `AC_FatherId` int(11) NOT NULL DEFAULT 0,
  `Father_id` int(11) NOT NULL DEFAULT 0, -- inferred
  PRIMARY KEY (`AC_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `assets_depr` ( -- inferred
  `Depr_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Ass_ID` int(11) NOT NULL DEFAULT 0,
  `Cur_Equal` double NOT NULL DEFAULT 1,
  `From_Date` date DEFAULT NULL,
  `Depr_Date` date DEFAULT NULL,
  PRIMARY KEY (`Depr_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `assets_depr_detail` ( -- inferred
  `Ass_Depr_Detail_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Ass_Depr_ID` int(11) NOT NULL DEFAULT 0,
  `Depr_Type` int(11) NOT NULL DEFAULT 0,
  `Depr_Value` double NOT NULL DEFAULT 0,
  `From_Date` date DEFAULT NULL,
  `To_Date` date DEFAULT NULL,
  `Total_Units` double NOT NULL DEFAULT 0,
  `Note` text,
  PRIMARY KEY (`Ass_Depr_Detail_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `barcodeprint_sets` ( -- inferred
  `BPS_Id` int(11) NOT NULL AUTO_INCREMENT,
  `BPS_Name` varchar(255) NOT NULL DEFAULT '',
  `BPS_Data` text,
  PRIMARY KEY (`BPS_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `bill` ( -- inferred
  `Bill_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Bill_Bonds_ID` int(11) NOT NULL DEFAULT 0,
  `bill_tid` int(11) NOT NULL DEFAULT 0,
  `Client_ID` int(11) NOT NULL DEFAULT 0,
  `Payment_Val` double NOT NULL DEFAULT 0,
  `cc_id` int(11) NOT NULL DEFAULT 0,
  `cur_id` int(11) NOT NULL DEFAULT 0,
  `Bill_Type_ID` int(11) NOT NULL DEFAULT 0,
  `Movement_Date` date DEFAULT NULL,
  `Cur_Equal` double NOT NULL DEFAULT 1,
  `Client_accid` int(11) NOT NULL DEFAULT 0,
  `Pay_Type` set('Y','N') NOT NULL DEFAULT 'N', -- inferred
  `per_level` int(11) NOT NULL DEFAULT 0,
  `Del_id` int(11) NOT NULL DEFAULT 0,
  `Del_Pers` double NOT NULL DEFAULT 0,
  `tb_id` int(11) NOT NULL DEFAULT 0,
  `R_ID` int(11) NOT NULL DEFAULT 0,
  `Notes` text,
  `Bill_Madeen_Acc` int(11) NOT NULL DEFAULT 0,
  `Bill_Dean_Acc` int(11) NOT NULL DEFAULT 0,
  `Bill_Orgin` int(11) NOT NULL DEFAULT 0,
  `Bill_CheckTime` datetime DEFAULT NULL,
  `Pos_id` int(11) NOT NULL DEFAULT 0,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Operation_Kind` int(11) NOT NULL DEFAULT 0,
  `Create_Date` date DEFAULT NULL,
  `Bill_OrginId` int(11) NOT NULL DEFAULT 0,
  `total` double NOT NULL DEFAULT 0, -- inferred
  `Bill_Man_ID` int(11) NOT NULL DEFAULT 0, -- inferred
  `Bill_No` int(11) NOT NULL DEFAULT 0,
  `Is_Active` set('Y','N') NOT NULL DEFAULT 'Y',
  `Is_Audit` set('Y','N') NOT NULL DEFAULT 'N',
  `Create_Time` time DEFAULT NULL,
  `bill_disc` double NOT NULL DEFAULT 0,
  PRIMARY KEY (`Bill_ID`),
  KEY `Bill_Type_ID` (`Bill_Type_ID`),
  KEY `Client_ID` (`Client_ID`),
  KEY `UK_M_Bill_Type_ID` (`Bill_Type_ID`,`bill_tid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `bill_account` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `acc_id` int(11) NOT NULL DEFAULT 0,
  `bill_type_id` int(11) NOT NULL DEFAULT 0,
  `acc_type` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `bill_detail` (
  `Bill_Detail_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Bill_ID` int(11) NOT NULL DEFAULT 0,
  `Process_Material_ID` int(11) NOT NULL DEFAULT 0,
  `Price` double NOT NULL DEFAULT 0,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Is_Active` set('Y','N') NOT NULL DEFAULT 'N',
  `Create_Date` date DEFAULT NULL,
  `Acc_Notes` text,
  `Is_Process` set('Y','N') NOT NULL DEFAULT 'N',
  `Process_Id` int(11) NOT NULL DEFAULT 0,
  `Amount` double NOT NULL DEFAULT 0,
  `Store_From_ID` int(11) NOT NULL DEFAULT 0,
  `Store_To_ID` int(11) NOT NULL DEFAULT 0,
  `Expire_Date` date DEFAULT NULL,
  `Unit_ID` int(11) NOT NULL DEFAULT 0,
  `Statistics_Amount` double NOT NULL DEFAULT 0,
  `Mat_Gift` double NOT NULL DEFAULT 0,
  `Bill_CreateTime` datetime DEFAULT NULL,
  `Bill_DelivTime` datetime DEFAULT NULL,
  `m_sn` varchar(255) NOT NULL DEFAULT '',
  `m_length` double NOT NULL DEFAULT 0,
  `m_width` double NOT NULL DEFAULT 0,
  `m_height` double NOT NULL DEFAULT 0,
  `m_count` double NOT NULL DEFAULT 0,
  `Matserv_id` int(11) NOT NULL DEFAULT 0,
  `MatDiscount` double NOT NULL DEFAULT 0,
  `costprice` double NOT NULL DEFAULT 0,
  `costbuyprice` double NOT NULL DEFAULT 0,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `CalcUt_id` int(11) NOT NULL DEFAULT 0,
  `mat_colorid` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_sizeid` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_sourceid` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_percentid` int(11) NOT NULL DEFAULT 0, -- inferred
  PRIMARY KEY (`Bill_Detail_ID`),
  KEY `Bill_ID` (`Bill_ID`),
  KEY `Process_Material_ID` (`Process_Material_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `bill_subdetails` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `Bill_Details_Id` int(11) NOT NULL DEFAULT 0,
  `Mat_Col1` varchar(255) NOT NULL DEFAULT '',
  `Mat_Col2` varchar(255) NOT NULL DEFAULT '',
  `Mat_Col3` varchar(255) NOT NULL DEFAULT '',
  `Mat_Col4` varchar(255) NOT NULL DEFAULT '',
  `Mat_Col5` varchar(255) NOT NULL DEFAULT '',
  `Mat_Col6` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `bill_type` ( -- inferred
  `BType_ID` int(11) NOT NULL AUTO_INCREMENT,
  `BType_Name` varchar(255) NOT NULL DEFAULT '',
  `BType_UID` int(11) NOT NULL DEFAULT 0,
  `BType_Create_Date` date DEFAULT NULL,
  `effect_avg` set('Y','N') NOT NULL DEFAULT 'N',
  `BType_iO` int(11) NOT NULL DEFAULT 0,
  `WorkasResturn` set('Y','N') NOT NULL DEFAULT 'N',
  `menuName` varchar(255) NOT NULL DEFAULT '',
  `effectlastpr` set('Y','N') NOT NULL DEFAULT 'N',
  `BType_Has_Bond` int(11) NOT NULL DEFAULT 1,
  `BType_Has_Store` int(11) NOT NULL DEFAULT 1,
  `BType_continuousinv` set('Y','N') NOT NULL DEFAULT 'N',
  `BType_CostPrType` int(11) NOT NULL DEFAULT 0,
  `bfooter` text,
  `BType_Madeen_Acc` int(11) NOT NULL DEFAULT 0,
  `BType_Daen_Acc` int(11) NOT NULL DEFAULT 0,
  `BType_Part_ID` int(11) NOT NULL DEFAULT 0, -- inferred
  `BType_FCol` varchar(20) NOT NULL DEFAULT '-16777211',
  `BType_SCol` varchar(20) NOT NULL DEFAULT '65535',
  `BType_Def_Store` int(11) NOT NULL DEFAULT 0,
  `BType_Des_Store` int(11) NOT NULL DEFAULT 0,
  `BType_TempSave` set('Y','N') NOT NULL DEFAULT 'N',
  `Bill_DisAcc_Acc` int(11) NOT NULL DEFAULT 0,
  `To_Cust` int(11) NOT NULL DEFAULT 0,
  `Pr_Type` int(11) NOT NULL DEFAULT 0,
  `CC_const4goods` set('Y','N') NOT NULL DEFAULT 'N',
  `CC_const4client` set('Y','N') NOT NULL DEFAULT 'N',
  `BillRounding` set('Y','N') NOT NULL DEFAULT 'N',
  `RoundToCust` set('Y','N') NOT NULL DEFAULT 'N',
  `RoundToCompany` set('Y','N') NOT NULL DEFAULT 'N',
  `RoundOnlyCash` set('Y','N') NOT NULL DEFAULT 'N',
  `BillRoundValue` double NOT NULL DEFAULT 0,
  `IsCashBill` set('Y','N') NOT NULL DEFAULT 'N',
  `show_acc_dest` set('Y','N') NOT NULL DEFAULT 'Y',
  `BillRoundMinValue` double NOT NULL DEFAULT 0,
  `BType_CostAcc` int(11) NOT NULL DEFAULT 0,
  `BType_StroageAcc` int(11) NOT NULL DEFAULT 0,
  `UseClassStr` set('Y','N') NOT NULL DEFAULT 'N',
  `bill_type_AutoPrint` set('Y','N') NOT NULL DEFAULT 'N',
  `bill_type_Consumedmatprindex` int(11) NOT NULL DEFAULT 1,
  PRIMARY KEY (`BType_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `bond_type` ( -- inferred
  `bn_typeid` int(11) NOT NULL AUTO_INCREMENT,
  `WorkAsGeneralBn` set('Y','N') NOT NULL DEFAULT 'N',
  `bfooter` text,
  `bn_name` varchar(255) NOT NULL DEFAULT '',
  `bn_UID` int(11) NOT NULL DEFAULT 0,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `Bntype_autoeffectaccs` set('Y','N') NOT NULL DEFAULT 'N',
  `menuName` varchar(255) NOT NULL DEFAULT '', -- inferred
  `bn_defacc` int(11) NOT NULL DEFAULT 0,
  `bn_cost4allacc` set('Y','N') NOT NULL DEFAULT 'N',
  `bn_makebn4col` set('Y','N') NOT NULL DEFAULT 'Y',
  `bn_color1` varchar(20) DEFAULT NULL,
  `bn_color2` varchar(20) DEFAULT NULL,
  PRIMARY KEY (`bn_typeid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `calcut` ( -- inferred
  `CalcUt_id` int(11) NOT NULL AUTO_INCREMENT,
  `CalcUt_Name` varchar(255) NOT NULL DEFAULT '',
  `CalcUt_LC` double NOT NULL DEFAULT 0,
  `CalcUt_LI` double NOT NULL DEFAULT 0,
  `CalcUt_WC` double NOT NULL DEFAULT 0,
  `CalcUt_WI` double NOT NULL DEFAULT 0,
  `CalcUt_HC` double NOT NULL DEFAULT 0,
  `CalcUt_HI` double NOT NULL DEFAULT 0,
  `CalcUt_NC` double NOT NULL DEFAULT 0,
  `CalcUt_NI` double NOT NULL DEFAULT 0,
  `CalcL_Cap` varchar(255) NOT NULL DEFAULT '',
  `CalcW_Cap` varchar(255) NOT NULL DEFAULT '',
  `CalcH_Cap` varchar(255) NOT NULL DEFAULT '',
  `CalcN_Cap` varchar(255) NOT NULL DEFAULT '',
  `CalcL_OP` varchar(255) NOT NULL DEFAULT '',
  `CalcW_OP` varchar(255) NOT NULL DEFAULT '',
  `CalcH_OP` varchar(255) NOT NULL DEFAULT '',
  `CalcN_OP` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`CalcUt_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `cc_acc` ( -- inferred
  `Acc_Id` int(11) NOT NULL DEFAULT 0,
  `cc_id` int(11) NOT NULL DEFAULT 0,
  `Persent` double NOT NULL DEFAULT 0,
  PRIMARY KEY (`Acc_Id`,`cc_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `client` ( -- inferred
  `Client_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Client_Name` varchar(255) NOT NULL DEFAULT '',
  `Client_F_Name` varchar(255) NOT NULL DEFAULT '',
  `Client_Job` varchar(255) NOT NULL DEFAULT '',
  `Client_Status` int(11) NOT NULL DEFAULT 0,
  `Client_Num_Child` int(11) NOT NULL DEFAULT 0,
  `Client_Gender` varchar(255) NOT NULL DEFAULT '',
  `Client_TEL` varchar(255) NOT NULL DEFAULT '',
  `Client_Mobile` varchar(255) NOT NULL DEFAULT '',
  `Client_Blood_Group` varchar(255) NOT NULL DEFAULT '',
  `Client_Age` date DEFAULT NULL,
  `Client_SN` varchar(255) NOT NULL DEFAULT '',
  `Num_Visit` int(11) NOT NULL DEFAULT 0,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Create_Date` date DEFAULT NULL,
  `Is_Active` set('Y','N') NOT NULL DEFAULT 'N',
  `Client_Acc_ID` int(11) NOT NULL DEFAULT 0,
  `Client_Notes` text,
  `Client_MaxVal` double NOT NULL DEFAULT 0,
  `IsSuplier` set('Y','N') NOT NULL DEFAULT 'N',
  `Cur_Id` int(11) NOT NULL DEFAULT 0,
  `Client_DisAcc_Acc` double NOT NULL DEFAULT 0,
  `ID_GROUP` int(11) NOT NULL DEFAULT 0,
  `pr_type` int(11) NOT NULL DEFAULT 0,
  `Client_tel2` varchar(255) NOT NULL DEFAULT '',
  `Client_street` varchar(255) NOT NULL DEFAULT '',
  `Client_region` varchar(255) NOT NULL DEFAULT '',
  `Client_city` varchar(255) NOT NULL DEFAULT '',
  `Client_country` varchar(255) NOT NULL DEFAULT '',
  `ClientBarcode` varchar(255) NOT NULL DEFAULT '',
  `per_level` int(11) NOT NULL DEFAULT 0,
  `ClientTitle` varchar(255) NOT NULL DEFAULT '',
  `Clientfollowup` varchar(255) NOT NULL DEFAULT '',
  `therepaytype` varchar(50) NOT NULL DEFAULT '',
  `dayesnum` int(11) NOT NULL DEFAULT 0,
  `payval` double NOT NULL DEFAULT 0,
  `Client_Address` varchar(255) NOT NULL DEFAULT '',
  `Client_M_Name` varchar(100) NOT NULL DEFAULT '',
  `paytype` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Client_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `client_accs` ( -- inferred
  `Client_accId` int(11) NOT NULL AUTO_INCREMENT,
  `acc_id` int(11) NOT NULL DEFAULT 0,
  `client_acc_type` varchar(255) NOT NULL DEFAULT '',
  `client_id` int(11) NOT NULL DEFAULT 0,
  `IsSuplier` set('Y','N') NOT NULL DEFAULT 'N',
  PRIMARY KEY (`Client_accId`),
  KEY `client_id` (`client_id`),
  KEY `acc_id` (`acc_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `client_points` ( -- inferred
  `Client_PointId` int(11) NOT NULL AUTO_INCREMENT,
  `Point_Num` double NOT NULL DEFAULT 0,
  `client_id` int(11) NOT NULL DEFAULT 0,
  `Bill_Id` int(11) NOT NULL DEFAULT 0,
  `IS_process` set('Y','N') NOT NULL DEFAULT 'N',
  `Bill_detail_Id` int(11) NOT NULL DEFAULT 0,
  `Material_id` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Client_PointId`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `clientspecialpr` ( -- inferred
  `cps_id` int(11) NOT NULL AUTO_INCREMENT,
  `Client_ID` int(11) NOT NULL DEFAULT 0,
  `Mprid` int(11) NOT NULL DEFAULT 0,
  `Pr_Id` int(11) NOT NULL DEFAULT 0,
  `cps_price` double NOT NULL DEFAULT 0,
  `MprEqual` double NOT NULL DEFAULT 0,
  `Pr_Equal` double NOT NULL DEFAULT 0,
  `cps_utid` int(11) NOT NULL DEFAULT 0, -- inferred
  `cps_clientid` int(11) NOT NULL DEFAULT 0, -- inferred
  `cps_matid` int(11) NOT NULL DEFAULT 0, -- inferred
  PRIMARY KEY (`cps_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `col_options` ( -- inferred
  `col_id` int(11) NOT NULL AUTO_INCREMENT,
  `frm_tag` varchar(255) NOT NULL DEFAULT '',
  `col_orgin` int(11) NOT NULL DEFAULT 0,
  `frm_type` int(11) NOT NULL DEFAULT 0,
  `col_visible` set('Y','N') NOT NULL DEFAULT 'Y',
  PRIMARY KEY (`col_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `controls_options` (
  `ID` int(10) unsigned NOT NULL AUTO_INCREMENT,
  `USER_ID` int(10) unsigned DEFAULT 0,
  `CONTROL_ID` int(10) unsigned DEFAULT NULL,
  `CONTROL_VALUE` text NOT NULL,
  `COMPUTER_NAME` varchar(100) NOT NULL DEFAULT '',
  PRIMARY KEY (`ID`),
  KEY `CONTROL_ID` (`CONTROL_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `currency` ( -- inferred
  `Cur_id` int(11) NOT NULL AUTO_INCREMENT,
  `Cur_Name` varchar(100) NOT NULL DEFAULT '',
  `Cur_Code` varchar(20) NOT NULL DEFAULT '',
  `Cur_Equal` double NOT NULL DEFAULT 1,
  `IsBasic` set('Y','N') NOT NULL DEFAULT 'N',
  `Cur_Tafkit_Index` varchar(20) NOT NULL DEFAULT '',
  PRIMARY KEY (`Cur_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `cust_group` ( -- inferred
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `Group_Name` varchar(255) NOT NULL DEFAULT '',
  `Group_Code` varchar(255) NOT NULL DEFAULT '',
  `ID_PARENT` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `cust_or` ( -- inferred
  `Or_ID` int(11) NOT NULL AUTO_INCREMENT,
  `IS_Get` set('Y','N') NOT NULL DEFAULT 'N',
  `cur_id` int(11) NOT NULL DEFAULT 0,
  `cur_equal` double NOT NULL DEFAULT 1,
  `Order_id` int(11) NOT NULL DEFAULT 0,
  `Order_Type` int(11) NOT NULL DEFAULT 0,
  `Client_accid` int(11) NOT NULL DEFAULT 0,
  `client_id` int(11) NOT NULL DEFAULT 0,
  `Order_EndDate` date DEFAULT NULL,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Or_tID` int(11) NOT NULL DEFAULT 0, -- inferred
  `Movement_Date` date DEFAULT NULL, -- inferred
  PRIMARY KEY (`Or_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `delegate` ( -- inferred
  `Del_ID` int(11) NOT NULL AUTO_INCREMENT,
  `del_Acc_ID` int(11) NOT NULL DEFAULT 0,
  `Del_Pers` double NOT NULL DEFAULT 0,
  `del_Name` varchar(255) NOT NULL DEFAULT '',
  `del_F_Name` varchar(100) NOT NULL DEFAULT '',
  `del_M_Name` varchar(100) NOT NULL DEFAULT '',
  `per_level` int(11) NOT NULL DEFAULT 0, -- inferred
  PRIMARY KEY (`Del_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `garcon` ( -- inferred
  `garcon_ID` int(11) NOT NULL AUTO_INCREMENT,
  `garcon_Name` varchar(255) NOT NULL DEFAULT '',
  `garcon_F_Name` varchar(100) NOT NULL DEFAULT '',
  `garcon_M_Name` varchar(100) NOT NULL DEFAULT '',
  `start_Time` time DEFAULT NULL,
  `end_Time` time DEFAULT NULL,
  `garcon_pwd` varchar(100) NOT NULL DEFAULT '',
  PRIMARY KEY (`garcon_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `garcontbs` ( -- inferred
  `Garcon_Id` int(11) NOT NULL DEFAULT 0,
  `TB_Id` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Garcon_Id`,`TB_Id`),
  KEY `TB_Id` (`TB_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `hot_client` ( -- inferred
  `hot_client_id` int(11) NOT NULL AUTO_INCREMENT,
  `client_name` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`hot_client_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `hot_res` ( -- inferred
  `res_id` int(11) NOT NULL AUTO_INCREMENT,
  `res_date` date DEFAULT NULL,
  PRIMARY KEY (`res_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `hot_resdet` ( -- inferred
  `resdet_id` int(11) NOT NULL AUTO_INCREMENT,
  `resdet_clientid` int(11) NOT NULL DEFAULT 0,
  `resdet_room_id` int(11) NOT NULL DEFAULT 0,
  `res_id` int(11) NOT NULL DEFAULT 0,
  `resdet_FoId` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`resdet_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `hot_room` ( -- inferred
  `room_id` int(11) NOT NULL AUTO_INCREMENT,
  `room_code` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`room_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `hotel_operation` ( -- inferred
  `ho_id` int(11) NOT NULL AUTO_INCREMENT,
  `ho_fid` int(11) NOT NULL DEFAULT 0,
  `ho_resdetid` int(11) NOT NULL DEFAULT 0,
  `ho_date` date DEFAULT NULL,
  `ho_value` double NOT NULL DEFAULT 0,
  `ho_curid` int(11) NOT NULL DEFAULT 0,
  `ho_CurEqual` double NOT NULL DEFAULT 1,
  `ho_type` int(11) NOT NULL DEFAULT 0,
  `ho_orginid` int(11) NOT NULL DEFAULT 0,
  `ho_Note` text,
  `ho_percentage` double NOT NULL DEFAULT 0,
  `ho_uId` int(11) NOT NULL DEFAULT 0,
  `ho_create_datetime` datetime DEFAULT NULL,
  PRIMARY KEY (`ho_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `industry_account` ( -- inferred
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ID_INDUSTRY` int(11) NOT NULL DEFAULT 0,
  `ACCOUNT_ID` int(11) NOT NULL DEFAULT 0,
  `ACCOUNT_DISCOUNT` double NOT NULL DEFAULT 0,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `industry_account_making` ( -- inferred
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ID_INDUSTRY` int(11) NOT NULL DEFAULT 0,
  `ACCOUNT_ID` int(11) NOT NULL DEFAULT 0,
  `ACCOUNT_DISCOUNT` double NOT NULL DEFAULT 0,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `industry_cards` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `CARD_Code` varchar(255) NOT NULL DEFAULT '',
  `CARD_Name` varchar(255) NOT NULL DEFAULT '',
  `CARD_Input_Storage` int(11) NOT NULL DEFAULT 0,
  `CARD_Output_Storage` int(11) NOT NULL DEFAULT 0,
  `ID_ACCOUNT_IN_COST` int(11) NOT NULL DEFAULT 0,
  `ID_ACCOUNT_OUT_COST` int(11) NOT NULL DEFAULT 0,
  `CARD_Notes` text,
  `per_level` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `industry_details` ( -- inferred
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ID_INDUSTRY` int(11) NOT NULL DEFAULT 0,
  `ITEM_ID` int(11) NOT NULL DEFAULT 0,
  `ITEM_UNIT` int(11) NOT NULL DEFAULT 0,
  `ITEM_AMOUNT` double NOT NULL DEFAULT 0,
  `ITEM_PRICE` double NOT NULL DEFAULT 0,
  `ITEM_STORAGE` int(11) NOT NULL DEFAULT 0,
  `in_or_out` set('Y','N') NOT NULL DEFAULT 'N',
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `industry_details_making` ( -- inferred
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ID_INDUSTRY` int(11) NOT NULL DEFAULT 0,
  `ITEM_ID` int(11) NOT NULL DEFAULT 0,
  `ITEM_UNIT` int(11) NOT NULL DEFAULT 0,
  `ITEM_AMOUNT` double NOT NULL DEFAULT 0,
  `ITEM_PRICE` double NOT NULL DEFAULT 0,
  `ITEM_STORAGE` int(11) NOT NULL DEFAULT 0,
  `in_or_out` set('Y','N') NOT NULL DEFAULT 'N',
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `industry_making` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `MAKING_CardId` int(11) NOT NULL DEFAULT 0,
  `MAKING_Date` date DEFAULT NULL,
  `CARD_Input_Storage` int(11) NOT NULL DEFAULT 0,
  `CARD_Output_Storage` int(11) NOT NULL DEFAULT 0,
  `ID_ACCOUNT_IN_COST` int(11) NOT NULL DEFAULT 0,
  `ID_ACCOUNT_OUT_COST` int(11) NOT NULL DEFAULT 0,
  `MAKING_Notes` text,
  `per_level` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `installment` ( -- inferred
  `Ins_id` int(11) NOT NULL AUTO_INCREMENT,
  `Ins_Orgin` int(11) NOT NULL DEFAULT 0,
  `Ins_OrginId` int(11) NOT NULL DEFAULT 0,
  `Ins_type` varchar(1) NOT NULL DEFAULT '',
  `Ins_AccId` int(11) NOT NULL DEFAULT 0,
  `Cur_id` int(11) NOT NULL DEFAULT 0,
  `Ins_UID` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Ins_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `installment_details` ( -- inferred
  `Ind_Id` int(11) NOT NULL AUTO_INCREMENT,
  `Ind_Ispaied` set('Y','N') NOT NULL DEFAULT 'N',
  `Ind_Ins_Id` int(11) NOT NULL DEFAULT 0,
  `Ind_Value` double NOT NULL DEFAULT 0,
  `Ind_date` date DEFAULT NULL,
  `Ind_Note` text,
  PRIMARY KEY (`Ind_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `lang_values` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `Lang_Id` int(11) NOT NULL DEFAULT 0,
  `Arabic` text,
  `English` text,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_account` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `mat_acc_Cost` int(11) NOT NULL DEFAULT 0,
  `mat_proc` int(11) NOT NULL DEFAULT 0,
  `mat_acc_Storage` int(11) NOT NULL DEFAULT 0,
  `mat_id` int(11) NOT NULL DEFAULT 0,
  `mat_bill_type_id` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_acc_mat` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_acc_disc` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_acc_add` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_acc_gift` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_acc_add_gift` int(11) NOT NULL DEFAULT 0, -- inferred
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_balancing` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `mat_id` int(11) NOT NULL DEFAULT 0,
  `storage_id` int(11) NOT NULL DEFAULT 0,
  `mat_amount` double NOT NULL DEFAULT 0,
  `mat_statstic` double NOT NULL DEFAULT 0,
  `mat_totalprice` double NOT NULL DEFAULT 0,
  `mat_bill_type_id` int(11) NOT NULL DEFAULT 0,
  `mat_proc` int(11) NOT NULL DEFAULT 0,
  `last_modify` datetime DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `mat_id` (`mat_id`),
  KEY `storage_id` (`storage_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_balancing_sec` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `mat_id` int(11) NOT NULL DEFAULT 0,
  `storage_id` int(11) NOT NULL DEFAULT 0,
  `sec1` varchar(255) NOT NULL DEFAULT '',
  `sec2` varchar(255) NOT NULL DEFAULT '',
  `sec3` varchar(255) NOT NULL DEFAULT '',
  `sec4` varchar(255) NOT NULL DEFAULT '',
  `sec5` varchar(255) NOT NULL DEFAULT '',
  `sec6` varchar(255) NOT NULL DEFAULT '',
  `amount` double NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_discount` ( -- inferred
  `discount_id` int(11) NOT NULL AUTO_INCREMENT,
  `discount_name` varchar(255) NOT NULL DEFAULT '',
  `discount_start_date` date DEFAULT NULL,
  `discount_end_date` date DEFAULT NULL,
  `discount_value_min` double NOT NULL DEFAULT 0,
  PRIMARY KEY (`discount_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_discount_det` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `discount_id` int(11) NOT NULL DEFAULT 0,
  `mat_id` int(11) NOT NULL DEFAULT 0,
  `mat_type` int(11) NOT NULL DEFAULT 0,
  `discount_type` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_reprice` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `reprice_name` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_reprice_det` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `mat_id` int(11) NOT NULL DEFAULT 0,
  `unit_id` int(11) NOT NULL DEFAULT 0,
  `reprice_id` int(11) NOT NULL DEFAULT 0,
  `mat_price` double NOT NULL DEFAULT 0,
  `mat_final` double NOT NULL DEFAULT 0, -- inferred
  `mat_add` double NOT NULL DEFAULT 0, -- inferred
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_sec_det` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `Mat_SecId` int(11) NOT NULL DEFAULT 0,
  `Mat_id` int(11) NOT NULL DEFAULT 0,
  `sec_value` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_sections` ( -- inferred
  `Mat_SecId` int(11) NOT NULL AUTO_INCREMENT,
  `Sec_Type` varchar(10) NOT NULL DEFAULT '', -- a data type letter
  `sec_name` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`Mat_SecId`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `mat_service` ( -- inferred
  `Matserv_id` int(11) NOT NULL AUTO_INCREMENT,
  `Matserv_name` varchar(255) NOT NULL DEFAULT '',
  `Mat_id` int(11) NOT NULL DEFAULT 0,
  `Matserv_Utid` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Matserv_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `material` ( -- inferred
  `Material_id` int(11) NOT NULL AUTO_INCREMENT,
  `Material_code` varchar(255) NOT NULL DEFAULT '',
  `cur_id` int(11) NOT NULL DEFAULT 0,
  `Material_expired_Date` set('Y','N') NOT NULL DEFAULT 'N',
  `Material_Class_ID` int(11) NOT NULL DEFAULT 0,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `mat_isfrez` set('Y','N') NOT NULL DEFAULT 'N',
  `is_pr` set('Y','N') NOT NULL DEFAULT 'N',
  `Material_Color` varchar(255) NOT NULL DEFAULT '',
  `Material_Size` varchar(255) NOT NULL DEFAULT '',
  `Material_Source` varchar(255) NOT NULL DEFAULT '',
  `Material_Percent` varchar(255) NOT NULL DEFAULT '',
  `Material_Min` double NOT NULL DEFAULT 0,
  `Material_Max` double NOT NULL DEFAULT 0,
  `material_unit2` int(11) NOT NULL DEFAULT 0,
  `Material_Gift` double NOT NULL DEFAULT 0,
  `Material_Gift_Num` int(11) NOT NULL DEFAULT 0,
  `GMaterial_Point` double NOT NULL DEFAULT 0,
  `Material_Point` double NOT NULL DEFAULT 0,
  `Material_Pic` longblob,
  `Material_aname` varchar(255) NOT NULL DEFAULT '',
  `Material_ename` varchar(255) NOT NULL DEFAULT '',
  `Manufactured_BY` varchar(255) NOT NULL DEFAULT '',
  `Material_chemical` varchar(255) NOT NULL DEFAULT '',
  `Material_Note` text,
  `Material_BarCode` varchar(255) NOT NULL DEFAULT '',
  `Material_Wieght` varchar(255) NOT NULL DEFAULT '',
  `Mat_accid` int(11) NOT NULL DEFAULT 0,
  `measure_type` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Material_id`),
  KEY `Material_Class_ID` (`Material_Class_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `material_class` ( -- inferred
  `Material_Class_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Material_Class_Code` varchar(255) NOT NULL DEFAULT '',
  `Material_Class_Father` int(11) NOT NULL DEFAULT 0,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `Material_Class_DefStor` int(11) NOT NULL DEFAULT 0,
  `Material_Class_SellT` varchar(255) NOT NULL DEFAULT '',
  `Material_Class_Name` varchar(255) NOT NULL DEFAULT '',
  `Material_Class_Notes` text,
  `U_ID` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Material_Class_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `material_conformity` ( -- inferred
  `Mc_id` int(11) NOT NULL AUTO_INCREMENT,
  `bill_details_id` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Mc_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `opentable` ( -- inferred
  `OT_Id` int(11) NOT NULL AUTO_INCREMENT,
  `OT_FromDate` date DEFAULT NULL,
  `OT_ToDate` date DEFAULT NULL,
  PRIMARY KEY (`OT_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `ot_detail` ( -- inferred
  `OTD_Id` int(11) NOT NULL AUTO_INCREMENT,
  `OT_Id` int(11) NOT NULL DEFAULT 0,
  `OTD_FromTime` time DEFAULT NULL,
  `OTD_ToTime` time DEFAULT NULL,
  `OTD_Value` double NOT NULL DEFAULT 0,
  PRIMARY KEY (`OTD_Id`),
  KEY `OT_Id` (`OT_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `or_detail` ( -- inferred
  `Or_Detail_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Or_ID` int(11) NOT NULL DEFAULT 0,
  `CalcUt_id` int(11) NOT NULL DEFAULT 0,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Amount` double NOT NULL DEFAULT 0,
  `Price` double NOT NULL DEFAULT 0, -- inferred
  `Unit_ID` int(11) NOT NULL DEFAULT 0, -- inferred
  `Process_Material_ID` int(11) NOT NULL DEFAULT 0, -- inferred
  `Process_Id` int(11) NOT NULL DEFAULT 0, -- inferred
  `MatDiscount` double NOT NULL DEFAULT 0, -- inferred
  `m_length` double NOT NULL DEFAULT 0, -- inferred
  `m_width` double NOT NULL DEFAULT 0, -- inferred
  `m_height` double NOT NULL DEFAULT 0, -- inferred
  `m_count` double NOT NULL DEFAULT 0, -- inferred
  `Matserv_id` int(11) NOT NULL DEFAULT 0, -- inferred
  `mat_col` varchar(255) DEFAULT NULL, -- inferred
  PRIMARY KEY (`Or_Detail_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `or_type` ( -- inferred
  `Ortype_Id` int(11) NOT NULL AUTO_INCREMENT,
  `ortype_io` int(11) NOT NULL DEFAULT 0,
  `Pr_Type` int(11) NOT NULL DEFAULT 0,
  `Ortype_Name` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`Ortype_Id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `permission_details` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `user_id` int(11) NOT NULL DEFAULT 0,
  `bill_type_id` int(11) NOT NULL DEFAULT 0,
  `permission` varchar(255) NOT NULL DEFAULT '',
  `per_type` int(11) NOT NULL DEFAULT 0,
  `per_type_det` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `user_type` (`user_id`,`per_type`,`per_type_det`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `pos` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `eve_note` text,
  `pos_name` varchar(255) NOT NULL DEFAULT '',
  `cash_accid` int(11) NOT NULL DEFAULT 0,
  `close_acc` int(11) NOT NULL DEFAULT 0,
  `Out_Bill` int(11) NOT NULL DEFAULT 0,
  `Return_Bill` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `pos_close` ( -- inferred
  `Pos_closeid` int(11) NOT NULL AUTO_INCREMENT,
  `pos_ID` int(11) NOT NULL DEFAULT 0,
  `start_billid` int(11) NOT NULL DEFAULT 0,
  `end_billid` int(11) NOT NULL DEFAULT 0,
  `close_date` date DEFAULT NULL,
  `bn_id` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Pos_closeid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `pos_users` ( -- inferred
  `ID` int(11) NOT NULL AUTO_INCREMENT, -- inferred
  `USER_ID` int(11) NOT NULL DEFAULT 0,
  `pos_id` int(11) NOT NULL DEFAULT 0,
  `Chg_Price` set('Y','N') NOT NULL DEFAULT 'Y',
  `Chg_Quan` set('Y','N') NOT NULL DEFAULT 'Y',
  `Chg_Gifts` set('Y','N') NOT NULL DEFAULT 'Y',
  `Chg_Discount` set('Y','N') NOT NULL DEFAULT 'Y',
  `Chg_Client` set('Y','N') NOT NULL DEFAULT 'Y',
  PRIMARY KEY (`ID`) -- inferred
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `pr_detail` ( -- inferred
  `Pr_Detail_ID` int(11) NOT NULL AUTO_INCREMENT,
  `CalcUt_id` int(11) NOT NULL DEFAULT 0,
  `Pr_ID` int(11) NOT NULL DEFAULT 0,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Amount` double NOT NULL DEFAULT 0,
  `Price` double NOT NULL DEFAULT 0, -- inferred
  `Unit_ID` int(11) NOT NULL DEFAULT 0, -- inferred
  PRIMARY KEY (`Pr_Detail_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `pr_offer` ( -- inferred
  `Pr_ID` int(11) NOT NULL AUTO_INCREMENT,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Create_Date` date DEFAULT NULL,
  `Client_ID` int(11) NOT NULL DEFAULT 0,
  `Client_accid` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Pr_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `process_details` ( -- inferred
  `Process_Details_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Process_ID` int(11) NOT NULL DEFAULT 0,
  `Material_Id` int(11) NOT NULL DEFAULT 0,
  `Material_Ammount` double NOT NULL DEFAULT 0,
  `Material_Unit_ID` int(11) NOT NULL DEFAULT 0,
  `Process_Details_Notes` text,
  `Create_Date` date DEFAULT NULL,
  `U_ID` int(11) NOT NULL DEFAULT 0,
  `Is_Process` set('Y','N') NOT NULL DEFAULT 'N',
  PRIMARY KEY (`Process_Details_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `recycle` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `Tablename` varchar(255) NOT NULL DEFAULT '',
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Title2` blob,
  `Context` blob,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `reserve` ( -- inferred
  `reserve_ID` int(11) NOT NULL AUTO_INCREMENT,
  `TB_SEC_ID` int(11) NOT NULL DEFAULT 0,
  `Is_Section` int(11) NOT NULL DEFAULT 0,
  `Reserve_Date` date DEFAULT NULL,
  `Reserve_Time` time DEFAULT NULL,
  PRIMARY KEY (`reserve_ID`),
  KEY `TB_SEC_ID` (`TB_SEC_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `res_printer` ( -- inferred
  `Res_Printerid` int(11) NOT NULL AUTO_INCREMENT,
  `MatClass_Id` int(11) NOT NULL DEFAULT 0,
  `tbSec_Id` int(11) NOT NULL DEFAULT 0,
  `Printer_id` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Res_Printerid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `section` ( -- inferred
  `Sec_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Sec_Name` varchar(255) NOT NULL DEFAULT '',
  `Sec_Notes` text,
  `Is_active` set('Y','N') NOT NULL DEFAULT 'N',
  `Create_date` date DEFAULT NULL,
  `User_id` int(11) NOT NULL DEFAULT 0,
  `havetax` set('Y','N') NOT NULL DEFAULT 'Y',
  PRIMARY KEY (`Sec_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `shortcuts` ( -- inferred
  `ShortCut_id` int(11) NOT NULL AUTO_INCREMENT,
  `shortcut_user` int(11) NOT NULL DEFAULT 0,
  `ShortCut_Text` varchar(50) NOT NULL DEFAULT '',
  `ShortCut_type` int(11) NOT NULL DEFAULT 0,
  `ShortCut_ParamStr` varchar(255) NOT NULL DEFAULT '',
  `ShortCut_Param1` int(11) NOT NULL DEFAULT 0,
  `ShortCut_Param2` double NOT NULL DEFAULT 0,
  `ShortCut_Param3` double NOT NULL DEFAULT 0,
  `ShortCut_Param4` int(11) NOT NULL DEFAULT 0,
  `ShortCut_Descrip` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`ShortCut_id`),
  KEY `shortcut_user` (`shortcut_user`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `storage` ( -- inferred
  `Storage_ID` int(11) NOT NULL AUTO_INCREMENT,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `Storage_Name` varchar(255) NOT NULL DEFAULT '',
  `Storage_father_ID` int(11) NOT NULL DEFAULT 0,
  `Storage_Address` varchar(255) NOT NULL DEFAULT '',
  `Storage_Phone` varchar(255) NOT NULL DEFAULT '',
  `Storage_Notes` text,
  `Storage_Keeper` varchar(255) NOT NULL DEFAULT '',
  `U_ID` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Storage_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `taxes` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `Money_From` double NOT NULL DEFAULT 0,
  `Money_To` double NOT NULL DEFAULT 0,
  `Present` double NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `tb` ( -- inferred
  `TB_ID` int(11) NOT NULL AUTO_INCREMENT,
  `tb_ISActive` set('Y','N') NOT NULL DEFAULT 'N',
  `TB_Code` varchar(255) NOT NULL DEFAULT '',
  `per_level` int(11) NOT NULL DEFAULT 0,
  `TB_SecID` int(11) NOT NULL DEFAULT 0,
  `tb_status` int(11) NOT NULL DEFAULT 0,
  `TB_Notes` text,
  `TB_ChNum` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`TB_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `tb_close` ( -- inferred
  `tb_closeid` int(11) NOT NULL AUTO_INCREMENT,
  `start_billid` int(11) NOT NULL DEFAULT 0,
  `end_billid` int(11) NOT NULL DEFAULT 0,
  `close_date` date DEFAULT NULL,
  `bn_id` int(11) NOT NULL DEFAULT 0,
  `Bn_Orgin2` int(11) NOT NULL DEFAULT 0,
  `tcs_posid` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`tb_closeid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `tb_printsets` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `SetsTag` int(11) NOT NULL DEFAULT 0, -- inferred
  `PGHeader_txt` text,
  `PGFooter_txt` text,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `tbnotes` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  `Note_Text` text,
  `Note_Date` date DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `tips` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `Tip_Context` text,
  `Tip_Title` varchar(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `tmarluxstringgrid_options` (
  `ID` int(11) NOT NULL AUTO_INCREMENT,
  `ClassName` varchar(50) DEFAULT NULL,
  `ComponentName` varchar(50) DEFAULT NULL,
  `WindowName` varchar(50) DEFAULT NULL,
  `AppID` int(11) DEFAULT NULL,
  `UserID` int(11) DEFAULT NULL,
  `WindowID` int(11) DEFAULT NULL,
  `SubWindowID` int(11) DEFAULT NULL,
  `ParamID` int(11) DEFAULT NULL,
  `ComputerName` varchar(50) DEFAULT NULL,
  `KeyName` varchar(100) DEFAULT NULL,
  `HasTemplates` bit(1) NOT NULL DEFAULT b'0',
  `IsTemplate` bit(1) NOT NULL DEFAULT b'0',
  `TemplateGUID` varchar(50) NOT NULL DEFAULT '',
  `TemplateOwnerUserID` int(11) NOT NULL,
  `TemplateAccessUsers` varchar(255) NOT NULL DEFAULT '',
  `TemplateFullAccessUsers` varchar(255) NOT NULL DEFAULT '',
  `TemplateDefForUsers` varchar(255) NOT NULL DEFAULT '',
  `TemplateIsDef` bit(1) NOT NULL,
  `TemplateData` longtext NOT NULL,
  `KeyValue` longtext NOT NULL,
  `CreateDT` datetime NOT NULL DEFAULT current_timestamp(),
  `EditDT` datetime NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),
  `ViewModeID` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`ID`),
  KEY `WithoutTemplate_Index` (`ComponentName`,`WindowName`,`AppID`,`UserID`,`SubWindowID`,`KeyName`,`IsTemplate`),
  KEY `WithTemplate_Index` (`ComponentName`,`WindowName`,`AppID`,`SubWindowID`,`KeyName`,`IsTemplate`,`TemplateIsDef`),
  KEY `TemplateGUID` (`TemplateGUID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `tmarluxstringgrid_userrows` (
  `ID` int(11) unsigned NOT NULL AUTO_INCREMENT,
  `AppID` int(11) NOT NULL DEFAULT 0,
  `Path` varchar(150) DEFAULT NULL,
  `SubWindowID` int(11) DEFAULT NULL,
  `Ref1` int(11) NOT NULL DEFAULT 0,
  `Ref2` int(11) NOT NULL DEFAULT 0,
  `RefsPath` varchar(200) DEFAULT NULL,
  `Data` longtext DEFAULT NULL,
  PRIMARY KEY (`ID`),
  KEY `IDX_Ref1` (`Ref1`),
  KEY `IDX_RefPath` (`RefsPath`),
  KEY `IDX_Refs12` (`Ref1`,`Ref2`),
  KEY `IDX_Window` (`AppID`,`SubWindowID`,`Path`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `tools_external` ( -- inferred
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `app_name` varchar(255) NOT NULL DEFAULT '',
  `app_path` varchar(255) NOT NULL DEFAULT '',
  `id_sort` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `units` ( -- inferred
  `Ut_Id` int(11) NOT NULL AUTO_INCREMENT,
  `ut_name` varchar(255) NOT NULL DEFAULT '',
  `Ut_Sell_Price` double NOT NULL DEFAULT 0,
  `Ut_BuyPrice` double NOT NULL DEFAULT 0,
  `Ut_HG_Price` double NOT NULL DEFAULT 0,
  `Ut_G_Price` double NOT NULL DEFAULT 0,
  `Ut_Equal` double NOT NULL DEFAULT 0,
  `Ut_Mat_ID` int(11) NOT NULL DEFAULT 0,
  `ut_def` int(11) NOT NULL DEFAULT 0,
  `ut_barcode` varchar(255) NOT NULL DEFAULT '',
  `UT_order` int(11) NOT NULL DEFAULT 0,
  `UT_ProcessUnit` set('Y','N') NOT NULL DEFAULT 'N',
  PRIMARY KEY (`Ut_Id`),
  KEY `Ut_Mat_ID` (`Ut_Mat_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `update_database` (
  `ID` int(10) unsigned NOT NULL AUTO_INCREMENT,
  `update_id` int(10) unsigned DEFAULT NULL,
  `update_name` varchar(255) NOT NULL DEFAULT '',
  `update_desc` varchar(255) NOT NULL DEFAULT '',
  `update_date` date NOT NULL DEFAULT '0000-00-00',
  `create_date` date NOT NULL DEFAULT '0000-00-00',
  PRIMARY KEY (`ID`),
  KEY `update_id` (`update_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `user_permissions` (
  `User_Permissions_ID` int(11) NOT NULL AUTO_INCREMENT,
  `Name` varchar(255) NOT NULL DEFAULT '',
  `Father_Name` varchar(255) NOT NULL DEFAULT '',
  `Mother_Name` varchar(255) NOT NULL DEFAULT '',
  `Mobile` varchar(255) NOT NULL DEFAULT '',
  `Phone` varchar(255) NOT NULL DEFAULT '',
  `Address` varchar(255) NOT NULL DEFAULT '',
  `User_Name` varchar(20) NOT NULL DEFAULT '',
  `Password` varchar(50) NOT NULL DEFAULT '',
  `Host` varchar(60) NOT NULL DEFAULT '%',
  `User_Type` varchar(20) NOT NULL DEFAULT '',
  `Is_Active` set('Y','N') NOT NULL DEFAULT 'Y',
  `Super_User` set('Y','N') NOT NULL DEFAULT 'N',
  `Permision` text,
  `backup_password` varchar(255) NOT NULL DEFAULT '',
  `user_sign` longblob,
  `per_level` int(11) NOT NULL DEFAULT 0,
  `Activety_Date` date DEFAULT NULL,
  `Activety_Time` time DEFAULT NULL,
  `Path` longblob, -- inferred
  PRIMARY KEY (`User_Permissions_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `process` ( -- inferred
  `Process_ID` int(11) NOT NULL AUTO_INCREMENT,
  `User_ID` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`Process_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `user_privileges` (
  `privilege_id` int(11) NOT NULL AUTO_INCREMENT,
  `privilege_parent_Id` int(11) NOT NULL DEFAULT 0,
  `privilege_no` int(11) NOT NULL DEFAULT 0,
  `privilege_name` varchar(255) NOT NULL DEFAULT '',
  `privilege_sort` int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (`privilege_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE IF NOT EXISTS `material_additional` ( -- inferred
  `mat_add_id` int(11) NOT NULL AUTO_INCREMENT,
  `mat_addmatid` int(11) NOT NULL DEFAULT 0,
  KEY `mat_addmatid` (`mat_addmatid`),
  PRIMARY KEY (`mat_add_id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- A new company starts with its administrator (row 1) and its basic currency (row 1); creating
-- a company fills in their names.
INSERT IGNORE INTO user_permissions (User_Permissions_ID, Name, User_Name, Password, Permision, per_level)
  VALUES (1, 'admin', 'admin', '', '', 3);
INSERT IGNORE INTO currency (Cur_id, Cur_Name, Cur_Code, Cur_Equal, IsBasic) VALUES (1, '', '', 1, 'Y');

-- Created by an upgrade step only when missing; a new company registers its plug-ins here.
